#pragma once

#include "Connect/Interface/ConnectValueBridges.h"

#include <QObject>

#include <memory>

namespace orvane {

class ConnectController;

/// The application's one handle on the connect client; the session keeps it for the whole run.
///
/// It is created and destroyed on the main thread, where its signals arrive. The operations may be
/// called from any thread and never wait for the network; nor does destroying it. It does not read
/// the connect switch: while that is off, the application must neither register nor report.
class ConnectControllerBridge : public QObject {
    Q_OBJECT

public:
    using PincodeBlock = std::function<void(const std::optional<QString>&)>;

    /// Sends nothing.
    explicit ConnectControllerBridge(ConnectAppNameBridge appName, QObject* parent = nullptr);

    /// Registers this computer anew and asks for a pairing code. An empty product key is not sent.
    void resetClient(const QString& connectionName, const QString& productKey = {},
                     ConnectCompletionHandler completionHandler = {});
    /// Ends all reporting and deletes the registration, one that is still under way too. With none
    /// it completes before it returns.
    void deleteClient(ConnectCompletionHandler completionHandler = {});
    /// Renames the registration; does nothing without one.
    void updateConnectionName(const QString& name);
    void updateClient(const QString& connectionName) { updateConnectionName(connectionName); }
    /// Removes all subscribers and the pairing code; the new code arrives with pincodeChanged().
    void revokeAllConnections(ConnectCompletionHandler completionHandler = {});

    /// Reports are dropped while no service is configured.
    void createTransferGroup(const ConnectTransferGroupCreateBridge& group);
    /// Cheap enough to call for every chunk: it mostly replaces the update that is waiting.
    void updateTransfer(const ConnectTransferUpdateBridge& update);
    /// The state's name, such as "completedWithWarnings".
    static QString transferStateStringValue(ConnectTransferStateBridge state);

    std::optional<QString> pincode() const;
    /// A function that announces a code as a change would, while the bridge lives.
    PincodeBlock pincodeDidChangeBlock() const;
    /// The block, which may be empty, runs between the two signals. Setting it also takes the
    /// controller's one observer slot back from a ConnectPreferencesModel.
    void setPincodeDidChangeBlock(PincodeBlock block);

    /// The service's address and web page; empty while none is configured.
    static QUrl domainURL();
    /// Empty while no documentation address is configured.
    QUrl supportURL() const;
    static QString enableConnectPreferencesKey();
    static QString computerNamePreferencesKey();

    const std::shared_ptr<ConnectController>& wrappedValue() const { return m_wrappedValue; }

signals:
    /// pincode() already gives the new code.
    void pincodeWillChange();
    void pincodeChanged();

private:
    const std::shared_ptr<ConnectController> m_wrappedValue;
};

} // namespace orvane
