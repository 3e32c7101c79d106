#pragma once

#include "Connect/API/TransferRequests.h"

#include <vector>

namespace orvane {

/// The service's record of the transfers that were started together.
struct TransferGroup {
    QUuid externalID;
    QString id;
    std::vector<Transfer> transfers{};

    static std::optional<TransferGroup> fromJSON(const QJsonValue& json);
};

struct TransferGroupCreate {
    using Value = TransferGroup;

    QUuid externalID;
    DiskCreate source;
    std::vector<TransferCreate> transfers{}; ///< Their own completions never run.
    Options options{};
    RequestCompletion<Value> completion{};

    /// Folds an update into the first entry of its transfer; false if the group has none.
    bool updateValues(const TransferUpdate& update);
    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::transfer; }
};

/// Adds a transfer to a group that the service knows.
struct TransferGroupUpdate {
    using Value = Transfer;

    QUuid externalID;
    TransferCreate transfer;
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::transfer; }
};

struct TransferGroupDelete {
    using Value = EmptyValue;

    QUuid externalID;
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::transfer; }
};

} // namespace orvane
