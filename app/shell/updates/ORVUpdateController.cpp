#include "app/shell/updates/ORVUpdateController.h"

#include "app/base/AlertSheet.h"
#include "platform/Desktop.h"
#include "platform/Program.h"
#include "platform/ReleaseChannel.h"
#include "platform/Services.h"

#include <QPointer>

namespace orvane {

namespace {

QString feedPath(ReleaseChannel channel)
{
    switch (channel) {
    case ReleaseChannel::alpha: return "/orvane/macos/appcast/orvane-prod-alpha.xml";
    case ReleaseChannel::beta: return "/orvane/macos/appcast/orvane-prod-beta.xml";
    case ReleaseChannel::release: break;
    }
    return "/orvane/macos/appcast/orvane-prod.xml";
}

} // namespace

std::unique_ptr<QVIUpdateController> QVIUpdateController::updateController()
{
    return std::make_unique<ORVUpdateController>(program::version());
}

ORVUpdateController::ORVUpdateController(QString currentVersion)
    : m_currentVersion(std::move(currentVersion))
{}

std::optional<QUrl> ORVUpdateController::appcastURL() const
{
    const auto server = serviceAddress(Service::updates);
    if (!server)
        return std::nullopt;
    return appendingPath(*server, feedPath(releaseChannelOf(m_currentVersion)));
}

void ORVUpdateController::checkForUpdates(QWidget* window)
{
    if (*m_isAnswerShown)
        return;
    const auto feed = appcastURL();
    if (!feed)
        return showFailure(window, tr("No update service is set up."));
    if (std::exchange(m_isChecking, true))
        return;

    m_session.send(GXRequest{.url = *feed},
                   [this, window = QPointer(window)](const Result<HTTPResponse>& response) {
                       m_isChecking = false;
                       showOutcome(window, response);
                   });
}

void ORVUpdateController::showOutcome(QWidget* window, const Result<HTTPResponse>& response) const
{
    if (!response)
        return showFailure(window, response.error().description);
    if (!isSuccessStatus(response->statusCode))
        return showFailure(window, tr("The update service answered %1.").arg(response->statusCode));

    const auto newest = newestReleaseIn(response->body);
    if (!newest)
        return showFailure(window, tr("The list of versions could not be read."));
    if (isOlderVersion(m_currentVersion, newest->version))
        return offer(window, *newest);

    showAnswer(window,
               {.messageText = tr("Orvane is up to date."),
                .informativeText = tr("There is no newer version than %1.").arg(m_currentVersion)});
}

void ORVUpdateController::offer(QWidget* window, const Release& release) const
{
    const Alert question{.messageText = tr("Orvane %1 is available.").arg(release.version),
                         .informativeText = tr("You have version %1.").arg(m_currentVersion),
                         .buttons = {tr("Open Download Page"), tr("Not Now")}};
    showAnswer(window, question, [page = release.downloadPage](int answer) {
        if (answer == kFirstButton)
            desktop::openUrl(page);
    });
}

void ORVUpdateController::showFailure(QWidget* window, const QString& reason) const
{
    showAnswer(window, {.messageText = tr("Orvane could not check for updates."),
                        .informativeText = reason});
}

void ORVUpdateController::showAnswer(QWidget* window, Alert alert, Sheet::EndHandler onAnswer) const
{
    *m_isAnswerShown = true;
    showAlert(window, std::move(alert),
              [isShown = m_isAnswerShown, onAnswer = std::move(onAnswer)](int answer) {
                  *isShown = false;
                  if (onAnswer)
                      onAnswer(answer);
              });
}

} // namespace orvane
