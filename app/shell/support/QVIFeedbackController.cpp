#include "app/shell/support/QVIFeedbackController.h"

#include "platform/Desktop.h"
#include "platform/Services.h"

#include <QCoreApplication>

namespace orvane {

namespace {

class ORVFeedbackController final : public QVIFeedbackController {
    Q_DECLARE_TR_FUNCTIONS(ORVFeedbackController)

public:
    QString feedbackDialogTitle() const override
    {
        const QString address = supportEmail();
        return address.isEmpty() ? tr("Send Feedback...") : tr("Contact us: %1").arg(address);
    }

    bool hideFeedbackDialogMenuItem() const override { return false; }

    void showFeedbackDialogWithMessage(const QString&) const override
    {
        sendEmailToAddress(supportEmail(), tr("Orvane feedback"), tr("Hi Orvane team!"));
    }
};

} // namespace

const QVIFeedbackController& QVIFeedbackController::classForApp()
{
    static const ORVFeedbackController controller;
    return controller;
}

void QVIFeedbackController::sendEmailToAddress(const QString& address, const QString& subject,
                                               const QString& body)
{
    desktop::openUrl(QUrl::fromEncoded("mailto:" + address.toUtf8()
                                       + "?subject=" + QUrl::toPercentEncoding(subject)
                                       + "&body=" + QUrl::toPercentEncoding(body)));
}

} // namespace orvane
