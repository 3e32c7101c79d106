#pragma once

#include "Connect/API/AppName.h"
#include "Connect/API/TransferGroup.h"
#include "Connect/Interface/ConnectCompletionHandler.h"

// The immutable values in which the application describes its transfers to
// ConnectControllerBridge. They copy what they are given and validate nothing.

namespace orvane {

using ConnectAppNameBridge = AppName;
using ConnectTransferStateBridge = Transfer::State;

/// None outside 0 to 3.
std::optional<ConnectAppNameBridge> connectAppNameFromInteger(qint64 value);
/// None outside 0 to 10.
std::optional<ConnectTransferStateBridge> connectTransferStateFromInteger(qint64 value);

template <typename Value>
class ConnectValueBridge {
public:
    const Value& wrappedValue() const { return m_wrappedValue; }

protected:
    explicit ConnectValueBridge(Value value)
        : m_wrappedValue(std::move(value))
    {}

private:
    Value m_wrappedValue;
};

class ConnectTransferOptionsBridge : public ConnectValueBridge<Options> {
public:
    ConnectTransferOptionsBridge(bool showProgressNumbers, bool showTransferSpeeds);
};

class ConnectDiskCreateBridge : public ConnectValueBridge<DiskCreate> {
public:
    static ConnectDiskCreateBridge source(const QUuid& id, const QString& name, qint64 sortIndex,
                                          const QString& kind);
    static ConnectDiskCreateBridge destination(const QUuid& id, const QString& name,
                                               qint64 sortIndex, const QString& kind);

private:
    explicit ConnectDiskCreateBridge(DiskCreate disk)
        : ConnectValueBridge(std::move(disk))
    {}
};

class ConnectTransferCreateBridge : public ConnectValueBridge<TransferCreate> {
public:
    ConnectTransferCreateBridge(const QUuid& transferID, const ConnectDiskCreateBridge& source,
                                const ConnectDiskCreateBridge& destination,
                                const QString& stateDescription, qint64 totalSize,
                                qint64 uploadedSize, qint64 uploadSpeed, qint64 timeRemaining,
                                ConnectTransferStateBridge state,
                                const ConnectTransferOptionsBridge& options);
};

class ConnectTransferUpdateBridge : public ConnectValueBridge<TransferUpdate> {
public:
    /// The completion never runs for an update that is folded into a waiting group or replaced by
    /// a newer one, and runs again for each heartbeat that repeats the update.
    ConnectTransferUpdateBridge(const QUuid& transferID, const QString& stateDescription,
                                qint64 uploadedSize, qint64 uploadSpeed, qint64 timeRemaining,
                                ConnectTransferStateBridge state, qint64 totalSize,
                                const ConnectTransferOptionsBridge& options,
                                ConnectCompletionHandler completion = {});
};

class ConnectTransferGroupCreateBridge : public ConnectValueBridge<TransferGroupCreate> {
public:
    ConnectTransferGroupCreateBridge(const QUuid& groupID, const ConnectDiskCreateBridge& source,
                                     const std::vector<ConnectTransferCreateBridge>& transfers,
                                     const ConnectTransferOptionsBridge& options,
                                     ConnectCompletionHandler completion = {});
};

} // namespace orvane
