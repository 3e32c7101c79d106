#pragma once

#include "Connect/API/Throttlable.h"

namespace orvane {

/// The code with which another device subscribes to this computer's transfers.
struct Pincode {
    QString value;

    static std::optional<Pincode> fromJSON(const QJsonValue& json);
};

struct PincodeCreate {
    using Value = Pincode;

    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::pairing; }
};

struct PincodeDelete {
    using Value = EmptyValue;

    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::pairing; }
};

struct SubscriberDelete {
    using Value = EmptyValue;

    std::optional<QString> identifier{}; ///< None means every subscriber.
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::pairing; }
};

} // namespace orvane
