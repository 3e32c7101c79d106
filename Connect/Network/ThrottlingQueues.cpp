#include "Connect/Network/ThrottlingQueues.h"

#include <algorithm>

namespace orvane {
namespace {

using Priority = ThrottlingPriority;

auto updatesOf(const QUuid& transferID)
{
    return
        [transferID](const ThrottlingRequest& request) { return request.isUpdateOf(transferID); };
}

} // namespace

void ThrottlingQueues::enqueue(ThrottlingRequest request)
{
    // A progress update sent after the final one would show the transfer as running for ever.
    if (const TransferUpdate* update = request.transferUpdate(); update && update->isFinal())
        dropProgressUpdates(update->externalID);
    Queue& level = queue(request.priorityLevel());
    level.push_back(std::move(request));
}

void ThrottlingQueues::enqueueHeartbeat(const TransferUpdate& update)
{
    for (const Priority priority : {Priority::heartbeat, Priority::finalUpdate}) {
        if (std::ranges::any_of(queue(priority), updatesOf(update.externalID)))
            return;
    }
    queue(Priority::heartbeat).push_back({update});
}

bool ThrottlingQueues::fold(const TransferUpdate& update)
{
    return foldIntoCreation(update) || replaceProgressUpdate(update);
}

void ThrottlingQueues::remove(const QUuid& requestID)
{
    for (Queue& level : m_queues)
        level.remove_if([&](const ThrottlingRequest& request) { return request.id == requestID; });
}

void ThrottlingQueues::removeTransferRequests()
{
    for (const Priority priority :
         {Priority::heartbeat, Priority::transfer, Priority::finalUpdate, Priority::progressUpdate})
        queue(priority).clear();
}

ThrottlingRequest* ThrottlingQueues::next(const LastSentTransferUpdates& sentTransferUpdates,
                                          const RateLimits::TransferUpdate& transferUpdateRateLimit,
                                          ThrottlingClock::Seconds now)
{
    const auto spacing = transferUpdateRateLimit.spacing();
    for (Queue& level : m_queues) {
        for (ThrottlingRequest& request : level) {
            const TransferUpdate* update = request.transferUpdate();
            if (!update || !sentTransferUpdates.wasSentWithin(update->externalID, spacing, now))
                return &request;
        }
    }
    return nullptr;
}

bool ThrottlingQueues::isEmpty() const
{
    return std::ranges::all_of(m_queues, &Queue::empty);
}

ThrottlingQueues::Queue& ThrottlingQueues::queue(ThrottlingPriority priority)
{
    return m_queues.at(static_cast<size_t>(priority));
}

bool ThrottlingQueues::foldIntoCreation(const TransferUpdate& update)
{
    for (ThrottlingRequest& request : queue(Priority::transfer)) {
        if (request.isSending)
            continue;
        auto* group = std::get_if<TransferGroupCreate>(&request.type);
        auto* single = std::get_if<TransferCreate>(&request.type);
        if ((group && group->updateValues(update)) || (single && single->updateValues(update)))
            return true;
    }
    return false;
}

bool ThrottlingQueues::replaceProgressUpdate(const TransferUpdate& update)
{
    Queue& level = queue(Priority::progressUpdate);
    const auto waiting = std::ranges::find_if(level, [&](const ThrottlingRequest& request) {
        return !request.isSending && request.isUpdateOf(update.externalID);
    });
    if (waiting == level.end())
        return false;
    if (update.isFinal())
        enqueue({update});
    else
        waiting->type = update;
    return true;
}

void ThrottlingQueues::dropProgressUpdates(const QUuid& transferID)
{
    for (const Priority priority : {Priority::heartbeat, Priority::progressUpdate})
        queue(priority).remove_if(updatesOf(transferID));
}

} // namespace orvane
