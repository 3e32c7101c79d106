#pragma once

#include "Connect/API/Client.h"
#include "Connect/API/Pincode.h"
#include "Connect/API/TransferGroup.h"
#include "Connect/Network/ResponseHandling.h"
#include "Connect/Throttling/RateLimits.h"

#include <variant>

namespace orvane {

class Networking;

template <Throttlable... Types>
using OneOfThrottlable = std::variant<Types...>;

using AnyThrottlable =
    OneOfThrottlable<ClientCreate, ClientUpdate, ClientDelete, PincodeCreate, PincodeDelete,
                     SubscriberDelete, DiskCreate, DiskDelete, TransferCreate, TransferUpdate,
                     TransferDelete, TransferDeleteStale, TransferGroupCreate, TransferGroupUpdate,
                     TransferGroupDelete>;

/// A request value in the throttle's queues. What goes to the network is a copy of it.
struct ThrottlingRequest {
    /// What one attempt needs of the throttle. The two functions run on the network's thread,
    /// before and after the value's own completion.
    struct Context {
        Networking& network;
        std::function<void(const RateLimits&)> updateRateLimits;
        std::function<void(ResponseHandling)> didFinishSending;
    };

    AnyThrottlable type;
    QUuid id = QUuid::createUuid();
    bool isSending = false; ///< Stays set between attempts, so nothing is folded into a retry.

    ThrottlingPriority priorityLevel() const;
    /// Null unless the value is one.
    const TransferUpdate* transferUpdate() const { return std::get_if<TransferUpdate>(&type); }
    bool isUpdateOf(const QUuid& transferID) const;

    void send(const Context& context) const;
};

} // namespace orvane
