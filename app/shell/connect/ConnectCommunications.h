#pragma once

#include "Connect/Interface/ConnectValueBridges.h"
#include "engine/record/QVITransferNode.h"

namespace orvane {

class ConnectControllerBridge;

/// The setting with this computer's name in the connect service.
inline const QString QVIDefaultsConnectConnectionName =
    QStringLiteral("QVIDefaultsConnectConnectionName");

/// What the application tells the connect service: that this computer exists, and how its transfers
/// fare. The application delegate owns it, on the main thread; updates are built on the transfers'
/// threads, and never wait for the network.
class ConnectCommunications {
public:
    using Nodes = std::vector<std::shared_ptr<QVITransferNode>>;

    explicit ConnectCommunications(ConnectControllerBridge& controller);
    ConnectCommunications(const ConnectCommunications&) = delete;
    ~ConnectCommunications();

    ConnectControllerBridge& controller() const { return m_controller; }
    static bool isServiceConfigured();

    /// Registers this computer anew, under its stored name.
    void resetConnectSession();
    /// Removes this computer from the service. Transfers under way are not reported again, since a
    /// later registration would not know them.
    void endConnectSession();

    /// Announces the transfers, and reports each change until they end.
    void startTransferGroup(const QVITransferNodeGroup& group);

    static ConnectTransferStateBridge transferStateWith(QVLTransferState state);
    static QString transferStateDescriptionWith(QVLTransferState state);

private:
    static std::vector<ConnectTransferCreateBridge> transferRequestsWith(const Nodes& nodes);
    void startObservingWith(const QVITransferNodeGroup& group);
    void stopObserving();
    void updateWithTransferNode(const QVITransferNode::Values& node) const;

    ConnectControllerBridge& m_controller;
    std::vector<std::weak_ptr<QVITransferNode>> m_observedNodes;
};

} // namespace orvane
