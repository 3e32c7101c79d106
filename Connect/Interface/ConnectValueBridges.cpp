#include "Connect/Interface/ConnectValueBridges.h"

namespace orvane {
namespace {

template <typename Enum>
std::optional<Enum> caseUpTo(Enum last, qint64 value)
{
    if (value < 0 || value > static_cast<qint64>(last))
        return std::nullopt;
    return static_cast<Enum>(value);
}

std::vector<TransferCreate> unwrapped(const std::vector<ConnectTransferCreateBridge>& transfers)
{
    std::vector<TransferCreate> values;
    values.reserve(transfers.size());
    for (const ConnectTransferCreateBridge& transfer : transfers)
        values.push_back(transfer.wrappedValue());
    return values;
}

} // namespace

std::optional<ConnectAppNameBridge> connectAppNameFromInteger(qint64 value)
{
    return caseUpTo(AppName::gantrix, value);
}

std::optional<ConnectTransferStateBridge> connectTransferStateFromInteger(qint64 value)
{
    return caseUpTo(Transfer::State::failed, value);
}

ConnectTransferOptionsBridge::ConnectTransferOptionsBridge(bool showProgressNumbers,
                                                           bool showTransferSpeeds)
    : ConnectValueBridge(Options{showProgressNumbers, showTransferSpeeds})
{}

ConnectDiskCreateBridge ConnectDiskCreateBridge::source(const QUuid& id, const QString& name,
                                                        qint64 sortIndex, const QString& kind)
{
    return ConnectDiskCreateBridge({Disk::DiskType::source, id, name, sortIndex, kind});
}

ConnectDiskCreateBridge ConnectDiskCreateBridge::destination(const QUuid& id, const QString& name,
                                                             qint64 sortIndex, const QString& kind)
{
    return ConnectDiskCreateBridge({Disk::DiskType::destination, id, name, sortIndex, kind});
}

ConnectTransferCreateBridge::ConnectTransferCreateBridge(
    const QUuid& transferID, const ConnectDiskCreateBridge& source,
    const ConnectDiskCreateBridge& destination, const QString& stateDescription, qint64 totalSize,
    qint64 uploadedSize, qint64 uploadSpeed, qint64 timeRemaining, ConnectTransferStateBridge state,
    const ConnectTransferOptionsBridge& options)
    : ConnectValueBridge(TransferCreate{
        .externalID = transferID,
        .source = source.wrappedValue(),
        .destination = destination.wrappedValue(),
        .figures = {stateDescription, totalSize, uploadedSize, uploadSpeed, timeRemaining, state,
                    options.wrappedValue()},
    })
{}

ConnectTransferUpdateBridge::ConnectTransferUpdateBridge(
    const QUuid& transferID, const QString& stateDescription, qint64 uploadedSize,
    qint64 uploadSpeed, qint64 timeRemaining, ConnectTransferStateBridge state, qint64 totalSize,
    const ConnectTransferOptionsBridge& options, ConnectCompletionHandler completion)
    : ConnectValueBridge(TransferUpdate{
        .externalID = transferID,
        .figures = {stateDescription, totalSize, uploadedSize, uploadSpeed, timeRemaining, state,
                    options.wrappedValue()},
        .completion = adaptedCompletion<Transfer>(std::move(completion)),
    })
{}

ConnectTransferGroupCreateBridge::ConnectTransferGroupCreateBridge(
    const QUuid& groupID, const ConnectDiskCreateBridge& source,
    const std::vector<ConnectTransferCreateBridge>& transfers,
    const ConnectTransferOptionsBridge& options, ConnectCompletionHandler completion)
    : ConnectValueBridge(TransferGroupCreate{
        .externalID = groupID,
        .source = source.wrappedValue(),
        .transfers = unwrapped(transfers),
        .options = options.wrappedValue(),
        .completion = adaptedCompletion<TransferGroup>(std::move(completion)),
    })
{}

} // namespace orvane
