#pragma once

#include "Connect/Interface/ConnectController.h"
#include "platform/Clock.h"

#include <QObject>

namespace orvane {

/// What the library's settings pane shows, and its actions as calls on the controller. Owned by
/// the pane's view controller; main thread only.
class ConnectPreferencesModel : public QObject {
    Q_OBJECT

public:
    /// Sends nothing, and takes over the controller's one pairing-code observer.
    ConnectPreferencesModel(QString serial, std::shared_ptr<ConnectController> connectController);

    /// The product key sent with a registration.
    const QString& serial() const { return m_serial; }
    const QString& connectCode() const { return m_connectCode; }
    const QString& computerName() const { return m_computerName; }
    bool isCopied() const { return m_isCopied; }
    bool isConnectEnabled() const { return m_isConnectEnabled; }
    bool showErrorAlert() const { return m_showErrorAlert; }
    const QString& errorMessage() const { return m_errorMessage; }
    static bool isServiceConfigured();

    void setSerial(const QString& serial);
    /// Only the shown name; updateComputerName() stores and sends it.
    void setComputerName(const QString& name);
    void setShowErrorAlert(bool isShown);

    void toggleConnectEnabled(bool isEnabled);
    void updateComputerName();
    void revokeAccess();
    void copyConnectCodeToPasteboard();
    void openSupportURL();
    void openVarneConnectURL();

signals:
    void serialChanged();
    void connectCodeChanged();
    void computerNameChanged();
    void isCopiedChanged();
    void isConnectEnabledChanged();
    void showErrorAlertChanged();
    void errorMessageChanged();

private:
    template <typename T>
    void publish(T& property, const T& value, void (ConnectPreferencesModel::*changed)());
    template <typename Value>
    void showFailure(const RequestResult<Value>& result);

    void watchForPincodeChanges();
    void showCurrentCode();
    void setConnectCode(const QString& code);
    void setCopied(bool isCopied);
    void showError(const QString& message);
    void open(const QUrl& url, const QString& messageIfEmpty);

    const std::shared_ptr<ConnectController> m_connectController;
    QString m_serial;
    QString m_connectCode;
    QString m_computerName;
    QString m_errorMessage;
    bool m_isCopied = false;
    bool m_isConnectEnabled = false;
    bool m_showErrorAlert = false;
    std::deque<DelayedWork> m_copiedResets; // One for each copy, oldest first.
};

} // namespace orvane
