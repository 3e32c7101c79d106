#pragma once

#include "Connect/Network/ThrottlingQueues.h"
#include "Connect/Throttling/RetryCounter.h"
#include "VDQNetworking/Networking.h"

#include <mutex>

namespace orvane {

/// The one way to the connect service. It sends one request at a time in order of priority, keeps
/// to the service's rate limits, repeats the last update of a silent transfer before it goes stale,
/// and retries a failure three times, after which it rests until something is scheduled.
///
/// Owned by the controller; callable from any thread, completions included, and never waits for
/// the network. Requests still queued when it is destroyed do not complete.
class Throttling {
public:
    Throttling(std::unique_ptr<Networking> network, std::unique_ptr<ThrottlingClock> clock);
    ~Throttling();

    void scheduleRequest(AnyThrottlable value);
    /// Folds the update into a waiting request of its transfer; false if there is none. Neither an
    /// update folded into a creation nor one that is replaced ever completes.
    bool threadSafeUpdateScheduledTransferRequest(const TransferUpdate& matching);
    void sendIfIdle();
    /// Drops what waits to be said about transfers, uncompleted, and ends their heartbeats.
    void forgetTransfers();

    /// True while a request is in flight or the rate limit is being waited for.
    bool isSending() const;
    /// True when no request is in flight, waited for or waiting in a queue.
    bool hasNothingToSend() const;
    RetryCounter timeoutCounter() const;
    RetryCounter errorCounter() const;

private:
    using Seconds = ThrottlingClock::Seconds;

    void send(const ThrottlingRequest& request);
    void didFinishSending(const ThrottlingRequest& request, ResponseHandling handling);

    // These need m_mutex held.
    void step();
    void stepAfter(Seconds delay);
    void enqueueTransferUpdatesNeedingHeartbeat();
    void idleUntilNextHeartbeat();
    bool takeCount(ResponseHandling handling);
    Seconds remainingRateWait() const;

    mutable std::mutex m_mutex; // Never held while a completion runs.
    ThrottlingQueues m_requests;
    LastSentTransferUpdates m_lastSentTransferUpdates;
    RateLimits m_rateLimits;
    RetryCounter m_timeoutCounter;
    RetryCounter m_errorCounter;
    std::optional<Seconds> m_lastSendStart;
    bool m_isSending = false;
    bool m_isSentRequestForgotten = false;
    bool m_isStopped = false;
    std::unique_ptr<Networking> m_network;
    std::unique_ptr<ThrottlingClock> m_clock;
};

} // namespace orvane
