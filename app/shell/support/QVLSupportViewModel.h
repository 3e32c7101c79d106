#pragma once

#include "platform/Error.h"
#include "platform/Lifetime.h"

#include <QUrl>

namespace orvane {

class GXURLSessionController;

/// One support request: what the user has typed, and its way to the mail service. The support
/// window's view owns it, on the main thread.
class QVLSupportViewModel : public QObject {
    Q_OBJECT

public:
    /// SupportSettings.h has the keys.
    explicit QVLSupportViewModel(QVariantMap userSettings);
    ~QVLSupportViewModel() override;

    static bool isValidUserName(const QString& name) { return !name.isEmpty(); }
    static bool isValidUserEmail(const QString& address);

    /// Whether the settings name a support address, a mail service and its key.
    static bool isServiceSetUp();
    static std::optional<QUrl> privacyPolicyAddress();

    QString userName() const { return m_userName; }
    QString userEmail() const { return m_userEmail; }
    QString emailStateString() const;
    bool emailBusy() const { return m_emailBusy; }
    bool emailError() const { return m_emailError; }

    /// These two keep the last valid text.
    void setUserName(const QString& name);
    void setUserEmail(const QString& address);
    void setUserDescription(const QString& text) { m_userDescription = text; }

    QString formatSubjectLineFromUserSettings() const;
    QString formatBodyFromUserSettings() const;

    /// Send. It does nothing while a send is under way.
    void firstButtonPressed();
    void secondButtonPressed() { cancel(); }
    void privacyButtonPressed() const;
    void cancel() { emit completed(); }

signals:
    void emailBusyChanged(bool isBusy);

    /// The window is to close.
    void completed();

private:
    void sendMailViaMailService(const std::vector<std::string>& attachmentPaths);
    void receivedReply(const Result<QString>& reply);
    void setEmailBusy(bool isBusy);

    const QVariantMap m_userSettings;
    QString m_userName;
    QString m_userEmail;
    QString m_userDescription;
    bool m_emailBusy = false;
    bool m_emailError = false;
    std::unique_ptr<GXURLSessionController> m_urlSessionController;
    Lifetime m_lifetime;
};

} // namespace orvane
