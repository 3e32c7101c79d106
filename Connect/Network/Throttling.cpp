#include "Connect/Network/Throttling.h"

#include <algorithm>

namespace orvane {
namespace {

// The stale time-out comes from the service and can be anything. Waking early does no harm.
constexpr ThrottlingClock::Seconds kLongestIdle = std::chrono::hours(1);

} // namespace

Throttling::Throttling(std::unique_ptr<Networking> network, std::unique_ptr<ThrottlingClock> clock)
    : m_network(std::move(network))
    , m_clock(std::move(clock))
{}

Throttling::~Throttling()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_isStopped = true;
    }
    // Each joins its thread. The clock's thread uses the network, so it ends first.
    m_clock.reset();
    m_network.reset();
}

void Throttling::scheduleRequest(AnyThrottlable value)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_requests.enqueue({std::move(value)});
    }
    sendIfIdle();
}

bool Throttling::threadSafeUpdateScheduledTransferRequest(const TransferUpdate& matching)
{
    const std::scoped_lock lock(m_mutex);
    return m_requests.fold(matching);
}

void Throttling::sendIfIdle()
{
    const std::scoped_lock lock(m_mutex);
    if (m_isSending || m_isStopped)
        return;
    // After used-up retries every progress report restarts the loop; it must not flood a service
    // that is already failing.
    if (const Seconds wait = remainingRateWait(); wait > Seconds::zero())
        stepAfter(wait);
    else
        step();
}

void Throttling::forgetTransfers()
{
    const std::scoped_lock lock(m_mutex);
    m_requests.removeTransferRequests();
    m_lastSentTransferUpdates.clear();
    m_isSentRequestForgotten = true;
}

bool Throttling::isSending() const
{
    const std::scoped_lock lock(m_mutex);
    return m_isSending;
}

bool Throttling::hasNothingToSend() const
{
    const std::scoped_lock lock(m_mutex);
    return !m_isSending && m_requests.isEmpty();
}

RetryCounter Throttling::timeoutCounter() const
{
    const std::scoped_lock lock(m_mutex);
    return m_timeoutCounter;
}

RetryCounter Throttling::errorCounter() const
{
    const std::scoped_lock lock(m_mutex);
    return m_errorCounter;
}

void Throttling::send(const ThrottlingRequest& request)
{
    const auto updateRateLimits = [this](const RateLimits& limits) {
        const std::scoped_lock lock(m_mutex);
        m_rateLimits = limits;
    };
    const auto finish = [this, request](ResponseHandling handling) {
        didFinishSending(request, handling);
    };
    request.send({*m_network, updateRateLimits, finish});
}

void Throttling::didFinishSending(const ThrottlingRequest& request, ResponseHandling handling)
{
    const std::scoped_lock lock(m_mutex);
    if (m_isStopped)
        return;
    if (!takeCount(handling)) {
        m_isSending = false;
        return;
    }
    if (removesFromQueue(handling))
        m_requests.remove(request.id);
    if (request.transferUpdate() && !m_isSentRequestForgotten)
        m_lastSentTransferUpdates.record(*request.transferUpdate(), m_clock->now());
    stepAfter(remainingRateWait());
}

void Throttling::step()
{
    enqueueTransferUpdatesNeedingHeartbeat();
    if (m_requests.isEmpty())
        return idleUntilNextHeartbeat();

    const Seconds now = m_clock->now();
    ThrottlingRequest* next =
        m_requests.next(m_lastSentTransferUpdates, m_rateLimits.transferUpdate, now);
    if (!next)
        return stepAfter(m_rateLimits.api.spacing());

    next->isSending = true;
    m_isSending = true;
    m_isSentRequestForgotten = false;
    m_lastSendStart = now;
    // The caller may be copying files; the body is encoded on the clock's thread.
    m_clock->callAfter(Seconds::zero(), [this, request = *next] { send(request); });
}

void Throttling::stepAfter(Seconds delay)
{
    m_isSending = true;
    m_clock->callAfter(delay, [this] {
        const std::scoped_lock lock(m_mutex);
        if (!m_isStopped)
            step();
    });
}

void Throttling::enqueueTransferUpdatesNeedingHeartbeat()
{
    for (const SentTransferUpdate& due : m_lastSentTransferUpdates.needingHeartbeat(
             m_rateLimits.transferUpdate.staleTimeout, m_clock->now()))
        m_requests.enqueueHeartbeat(due.transferUpdate);
}

void Throttling::idleUntilNextHeartbeat()
{
    m_isSending = false;
    if (const auto interval = m_lastSentTransferUpdates.nextHeartbeatInterval(
            m_rateLimits.transferUpdate.staleTimeout, m_clock->now()))
        m_clock->callAfter(std::min(*interval, kLongestIdle), [this] { sendIfIdle(); });
}

bool Throttling::takeCount(ResponseHandling handling)
{
    switch (handling) {
    case ResponseHandling::retry: return m_errorCounter.takeCount();
    case ResponseHandling::timeout: return m_timeoutCounter.takeCount();
    case ResponseHandling::removeFromQueue: m_errorCounter = m_timeoutCounter = {}; break;
    case ResponseHandling::removeFromQueueWithError: break;
    }
    return true;
}

Throttling::Seconds Throttling::remainingRateWait() const
{
    if (!m_lastSendStart)
        return Seconds::zero();
    const Seconds elapsed = m_clock->now() - *m_lastSendStart;
    return std::max(m_rateLimits.api.spacing() - elapsed, Seconds::zero());
}

} // namespace orvane
