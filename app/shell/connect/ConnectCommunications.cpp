#include "app/shell/connect/ConnectCommunications.h"

#include "Connect/Interface/ConnectControllerBridge.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>

namespace orvane {

namespace {

using State = QVLTransferState;
using ServiceState = ConnectTransferStateBridge;

/// How a run of transfer states, which ends with `last`, is reported.
struct StateReport {
    State last;
    ServiceState serviceState;
    const char* description;
};

constexpr auto kPreparing = QT_TRANSLATE_NOOP("Connect", "Transfer is preparing.");
constexpr auto kFailed = QT_TRANSLATE_NOOP("Connect", "Transfer failed to complete.");

constexpr StateReport kStateReports[] = {
    {State::Ready, ServiceState::queued, kPreparing},
    {State::Active, ServiceState::preparing, kPreparing},
    {State::Indexing, ServiceState::preparing,
     QT_TRANSLATE_NOOP("Connect", "Transfer indexing source contents.")},
    {State::Preparing, ServiceState::preparing, kPreparing},
    {State::Copying, ServiceState::transferring,
     QT_TRANSLATE_NOOP("Connect", "Transfer copying contents.")},
    {State::Verifying, ServiceState::transferring,
     QT_TRANSLATE_NOOP("Connect", "Transfer verifying item.")},
    {State::ReadingDisk, ServiceState::preparing, kPreparing},
    {State::UpdateTapeCatalog, ServiceState::finishing,
     QT_TRANSLATE_NOOP("Connect", "Transfer is finishing.")},
    {State::Success, ServiceState::completed,
     QT_TRANSLATE_NOOP("Connect", "Transfer completed with success.")},
    {State::Warnings, ServiceState::completedWithWarnings, kFailed},
    {State::Cancelling, ServiceState::canceling,
     QT_TRANSLATE_NOOP("Connect", "Transfer is cancelling.")},
    {State::CancelledWithReason, ServiceState::canceled, kFailed},
    {State::Cancelled, ServiceState::canceled, QT_TRANSLATE_NOOP("Connect", "Transfer cancelled.")},
    {State::Failed, ServiceState::failed, kFailed},
    {State::None, ServiceState::queued, ""},
};

const StateReport& reportOf(State state)
{
    return *std::ranges::lower_bound(kStateReports, state, {}, &StateReport::last);
}

ConnectTransferOptionsBridge showingNumbersAndSpeeds()
{
    return {true, true};
}

ConnectDiskCreateBridge sourceDiskOf(const QVITransferNode::Values& node)
{
    return ConnectDiskCreateBridge::source(node.sourceUuid, node.sourceName, 0, node.sourceKind);
}

ConnectDiskCreateBridge destinationDiskOf(const QVITransferNode::Values& node)
{
    return ConnectDiskCreateBridge::destination(node.destinationUuid, node.destinationName, 0,
                                                node.destinationKind);
}

void logServerError(const std::optional<Error>& error)
{
    if (error)
        sendLogMessage("Connect - Server error: " + error->description);
}

} // namespace

ConnectCommunications::ConnectCommunications(ConnectControllerBridge& controller)
    : m_controller(controller)
{}

ConnectCommunications::~ConnectCommunications()
{
    stopObserving();
}

bool ConnectCommunications::isServiceConfigured()
{
    return !ConnectControllerBridge::domainURL().isEmpty();
}

void ConnectCommunications::resetConnectSession()
{
    if (isServiceConfigured())
        m_controller.resetClient(
            UserDefaults::standard().stringForKey(QVIDefaultsConnectConnectionName));
}

void ConnectCommunications::endConnectSession()
{
    // In this order, or an update that is just being built would be queued after the deletion.
    stopObserving();
    m_controller.deleteClient();
}

void ConnectCommunications::startTransferGroup(const QVITransferNodeGroup& group)
{
    if (group.transferNodes.empty() || !isServiceConfigured())
        return;
    m_controller.createTransferGroup(
        {group.groupUuid, sourceDiskOf(group.transferNodes.front()->values()),
         transferRequestsWith(group.transferNodes), showingNumbersAndSpeeds()});
    startObservingWith(group);
}

ConnectTransferStateBridge ConnectCommunications::transferStateWith(QVLTransferState state)
{
    return reportOf(state).serviceState;
}

QString ConnectCommunications::transferStateDescriptionWith(QVLTransferState state)
{
    return QCoreApplication::translate("Connect", reportOf(state).description);
}

std::vector<ConnectTransferCreateBridge>
ConnectCommunications::transferRequestsWith(const Nodes& nodes)
{
    std::vector<ConnectTransferCreateBridge> requests;
    for (const auto& each : nodes) {
        const QVITransferNode::Values node = each->values();
        requests.emplace_back(node.uuid, sourceDiskOf(node), destinationDiskOf(node),
                              transferStateDescriptionWith(node.state), node.totalUnitCount,
                              node.completedUnitCount, node.transferSpeed, node.secondsRemaining,
                              transferStateWith(node.state), showingNumbersAndSpeeds());
    }
    return requests;
}

void ConnectCommunications::startObservingWith(const QVITransferNodeGroup& group)
{
    std::erase_if(m_observedNodes, [](const auto& node) { return node.expired(); });
    for (const auto& node : group.transferNodes) {
        m_observedNodes.push_back(node);
        node->startObservingStateUpdate(
            std::bind_front(&ConnectCommunications::updateWithTransferNode, this));
    }
}

void ConnectCommunications::stopObserving()
{
    for (const auto& observed : std::exchange(m_observedNodes, {})) {
        if (const auto node = observed.lock())
            node->stopObservingStateUpdate();
    }
}

void ConnectCommunications::updateWithTransferNode(const QVITransferNode::Values& node) const
{
    m_controller.updateTransfer(
        {node.uuid, transferStateDescriptionWith(node.state), node.completedUnitCount,
         node.transferSpeed, node.secondsRemaining, transferStateWith(node.state),
         node.totalUnitCount, showingNumbersAndSpeeds(),
         isFinalState(node.state) ? logServerError : ConnectCompletionHandler()});
}

} // namespace orvane
