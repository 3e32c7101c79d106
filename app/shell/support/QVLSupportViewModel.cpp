#include "app/shell/support/QVLSupportViewModel.h"

#include "app/base/AppNotifications.h"
#include "app/shell/support/SupportAttachments.h"
#include "app/shell/support/SupportSettings.h"
#include "app/shell/support/requests/GXURLSessionController.h"
#include "platform/Desktop.h"
#include "platform/Log.h"
#include "platform/Queues.h"
#include "platform/Services.h"

#include <QRegularExpression>

namespace orvane {

QVLSupportViewModel::QVLSupportViewModel(QVariantMap userSettings)
    : m_userSettings(std::move(userSettings))
    , m_userName(m_userSettings.value(kUserFullNameKey, "No Name Provided").toString())
    , m_userEmail(m_userSettings.value(kUserEmailKey, "No Email Provided").toString())
    , m_urlSessionController(std::make_unique<GXURLSessionController>())
{}

QVLSupportViewModel::~QVLSupportViewModel() = default;

bool QVLSupportViewModel::isValidUserEmail(const QString& address)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,9})"));
    return pattern.match(address).hasMatch();
}

bool QVLSupportViewModel::isServiceSetUp()
{
    return serviceAddress(Service::mail) && !mailServiceKey().isEmpty()
           && !supportEmail().isEmpty();
}

std::optional<QUrl> QVLSupportViewModel::privacyPolicyAddress()
{
    const auto productPage = serviceAddress(Service::productPage);
    return productPage ? std::optional(appendingPath(*productPage, "privacy")) : std::nullopt;
}

QString QVLSupportViewModel::emailStateString() const
{
    return m_emailBusy ? tr("Sending support request...") : QString();
}

void QVLSupportViewModel::setUserName(const QString& name)
{
    if (isValidUserName(name))
        m_userName = name;
}

void QVLSupportViewModel::setUserEmail(const QString& address)
{
    if (isValidUserEmail(address))
        m_userEmail = address;
}

QString QVLSupportViewModel::formatSubjectLineFromUserSettings() const
{
    if (!m_userSettings.contains(kSupportUserInfoKey))
        return "User Support Request";

    const QVariantMap userInfo = m_userSettings.value(kSupportUserInfoKey).toMap();
    const QString description = userInfo.value(kSupportErrorKey).value<Error>().description;
    return QString("%1, errorCode = %2")
        .arg(description.isEmpty() ? "empty" : description,
             userInfo.value(kSupportErrorCodeKey, -1).toString());
}

QString QVLSupportViewModel::formatBodyFromUserSettings() const
{
    const auto setting = [this](const QString& key) {
        return m_userSettings.value(key, "(not found in user settings)").toString();
    };
    return QString("\n"
                   "Orvane %1 (b%2)\n"
                   "Linux %3\n"
                   "\n"
                   "Reply To:     %4\n"
                   "User name:    %5\n"
                   "User message: %6")
        .arg(setting(kShortVersionKey), setting(kBuildNumberKey), setting(kSystemVersionKey),
             m_userEmail, m_userName, m_userDescription);
}

void QVLSupportViewModel::firstButtonPressed()
{
    if (m_emailBusy)
        return;
    setEmailBusy(true);

    const auto save =
        m_userSettings.value(kSaveConsoleHistoryBlockKey).value<SaveConsoleHistoryBlock>();
    const auto history = m_userSettings.value(kConsoleFilePathKey).toByteArray().toStdString();
    const auto send = bindToMain(
        this, [this](const std::vector<std::string>& paths) { sendMailViaMailService(paths); });
    runInBackground(m_lifetime.guard([save, history, send] {
        if (save)
            save();
        send(writeSupportAttachments(history));
    }));
}

void QVLSupportViewModel::privacyButtonPressed() const
{
    if (const auto address = privacyPolicyAddress())
        desktop::openUrl(*address);
}

void QVLSupportViewModel::sendMailViaMailService(const std::vector<std::string>& attachmentPaths)
{
    sendLogMessage(
        QString("Support Email: sending request from %1 to %2").arg(m_userEmail, supportEmail()));

    // A mail service sends only for its own domain, so the user is the one to reply to.
    const GXMailMessageOperation mail{
        .domain = serviceAddress(Service::mail).value_or(QUrl()),
        .key = mailServiceKey(),
        .from = supportEmail(),
        .to = supportEmail(),
        .subject = formatSubjectLineFromUserSettings(),
        .replyTo = m_userEmail,
        .attachmentPaths = attachmentPaths,
        .variables = {{"Support request", formatBodyFromUserSettings()}},
    };
    m_urlSessionController->sendMessage(
        mail, [this](const Result<QString>& reply) { receivedReply(reply); });
}

void QVLSupportViewModel::receivedReply(const Result<QString>& reply)
{
    sendLogMessage("Support Email: Received a reply: "
                   + (reply ? *reply : reply.error().description));
    m_emailError = !reply;
    setEmailBusy(false);
}

void QVLSupportViewModel::setEmailBusy(bool isBusy)
{
    m_emailBusy = isBusy;
    emit emailBusyChanged(isBusy);
}

} // namespace orvane
