#include "engine/TransferStatus.h"

#include "platform/Queues.h"

namespace orvane {

namespace {

constexpr auto kPublishingInterval = 100ms;

} // namespace

TransferStatus::TransferStatus(Publisher publisher)
    : m_publisher(std::move(publisher))
{}

void TransferStatus::setState(QVLTransferState state)
{
    const std::scoped_lock lock(m_mutex);
    m_latest.state = state;
    m_stateChanges.push_back(m_latest);
    runOnMain(m_lifetime.guard([this] { flush(); }));
}

void TransferStatus::setDetail(const QString& detail)
{
    const std::scoped_lock lock(m_mutex);
    m_latest.detail = detail;
    flushSoon();
}

void TransferStatus::setCopyProgress(std::uint64_t completed, std::uint64_t total)
{
    setProgress(&Counts::copied, completed, total);
}

void TransferStatus::setVerifyProgress(std::uint64_t completed, std::uint64_t total)
{
    setProgress(&Counts::verified, completed, total);
}

void TransferStatus::setCounts(const Counts& counts)
{
    const std::scoped_lock lock(m_mutex);
    m_latest.counts = counts;
    flushSoon();
}

void TransferStatus::flush()
{
    std::unique_lock lock(m_mutex);
    std::vector<Values> pending = std::exchange(m_stateChanges, {});
    pending.push_back(m_latest);
    m_isFlushDue = false;
    lock.unlock();

    for (const Values& values : pending)
        m_publisher(values);
}

void TransferStatus::setProgress(std::uint64_t Counts::*count, std::uint64_t completed,
                                 std::uint64_t total)
{
    const std::scoped_lock lock(m_mutex);
    m_latest.counts.*count = completed;
    if (m_latest.counts.total == 0)
        m_latest.counts.total = total;
    flushSoon();
}

void TransferStatus::flushSoon()
{
    if (std::exchange(m_isFlushDue, true))
        return;
    runOnMain(m_lifetime.guard(
        [this] { m_delayedFlush = runOnMainAfter(kPublishingInterval, [this] { flush(); }); }));
}

} // namespace orvane
