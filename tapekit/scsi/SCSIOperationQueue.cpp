#include "tapekit/scsi/SCSIOperationQueue.h"

#include "tapekit/scsi/SCSILibOperation.h"

#include <algorithm>

namespace orvane {

struct SCSIOperationQueue::Entry {
    QString scsiUID;
    std::unique_ptr<SCSILibOperation> operation;
    bool isPoll = false;
    bool isRunning = false;
    std::vector<Work> afterwards = {};

    bool isInTheWayOf(const QString& hold) const
    {
        return hold.isEmpty() ? isPoll : hold == scsiUID;
    }
};

SCSIOperationQueue::SCSIOperationQueue() = default;

SCSIOperationQueue::~SCSIOperationQueue()
{
    stop();
}

void SCSIOperationQueue::add(const QString& scsiUID, std::unique_ptr<SCSILibOperation> operation)
{
    append({.scsiUID = scsiUID, .operation = std::move(operation)});
}

void SCSIOperationQueue::addPoll(const QString& scsiUID,
                                 std::unique_ptr<SCSILibOperation> operation)
{
    append({.scsiUID = scsiUID, .operation = std::move(operation), .isPoll = true});
}

bool SCSIOperationQueue::contains(SCSIHandle handle) const
{
    const std::lock_guard lock(m_mutex);
    return std::ranges::any_of(
        m_entries, [&](const Entry& entry) { return entry.operation->handle() == handle; });
}

void SCSIOperationQueue::cancel(SCSIHandle handle)
{
    const std::lock_guard lock(m_mutex);
    for (const Entry& entry : m_entries) {
        if (entry.operation->handle() == handle)
            entry.operation->cancel();
    }
}

void SCSIOperationQueue::hold(const QString& scsiUID, std::function<void(SCSIDeviceHold)> onFree)
{
    const auto hold = std::make_shared<const QString>(scsiUID);
    const auto isInTheWay = [&](const Entry& entry) { return entry.isInTheWayOf(scsiUID); };

    std::unique_lock lock(m_mutex);
    std::erase_if(m_holds, [](const auto& other) { return other.expired(); });
    m_holds.push_back(hold);
    m_entries.remove_if(
        [&](const Entry& entry) { return entry.isPoll && !entry.isRunning && isInTheWay(entry); });

    const auto last = std::find_if(m_entries.rbegin(), m_entries.rend(), isInTheWay);
    if (last != m_entries.rend()) {
        last->afterwards.push_back([hold, onFree = std::move(onFree)] { onFree(hold); });
        return;
    }
    lock.unlock();
    onFree(hold);
}

void SCSIOperationQueue::stop()
{
    std::unique_lock lock(m_mutex);
    m_isStopped = true;
    for (const Entry& entry : m_entries)
        entry.operation->cancel();
    // A completion may ask for one more operation.
    do {
        lock.unlock();
        m_worker.sync([] {});
        lock.lock();
    } while (!m_entries.empty());
}

void SCSIOperationQueue::append(Entry entry)
{
    const std::lock_guard lock(m_mutex);
    if (entry.isPoll && isHeld(entry.scsiUID))
        return;
    if (m_isStopped)
        entry.operation->cancel();
    m_entries.push_back(std::move(entry));
    m_worker.async([this] { runFirst(); });
}

bool SCSIOperationQueue::isHeld(const QString& scsiUID) const
{
    return std::ranges::any_of(m_holds, [&](const auto& weakHold) {
        const auto hold = weakHold.lock();
        return hold && (hold->isEmpty() || *hold == scsiUID);
    });
}

void SCSIOperationQueue::runFirst()
{
    std::unique_lock lock(m_mutex);
    if (m_entries.empty()) // its poll was dropped
        return;
    Entry& running = m_entries.front();
    running.isRunning = true;
    lock.unlock();

    running.operation->main();

    lock.lock();
    const Entry finished = std::move(running);
    m_entries.pop_front();
    lock.unlock();
    for (const Work& work : finished.afterwards)
        work();
}

} // namespace orvane
