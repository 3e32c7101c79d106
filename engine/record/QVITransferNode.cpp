#include "engine/record/QVITransferNode.h"

namespace orvane {

QVITransferNode::Values QVITransferNode::values() const
{
    const std::scoped_lock lock(m_mutex);
    return m_values;
}

QString QVITransferNode::description() const
{
    const Values now = values();
    return QString("QVITransferNode[%1 : %2][%3] %4 / %5")
        .arg(now.sourceName, now.destinationName, QVLStringFromTransferState(now.state),
             QString::number(now.completedUnitCount), QString::number(now.totalUnitCount));
}

void QVITransferNode::startObservingStateUpdate(Observer observer)
{
    const std::scoped_lock lock(m_mutex);
    m_observer = std::move(observer);
    notifyLocked();
}

void QVITransferNode::stopObservingStateUpdate()
{
    const std::scoped_lock lock(m_mutex);
    m_observer = nullptr;
}

void QVITransferNode::setState(QVLTransferState state)
{
    const std::scoped_lock lock(m_mutex);
    if (std::exchange(m_values.state, state) != state)
        notifyLocked();
}

void QVITransferNode::setTotalUnitCount(std::int64_t count)
{
    const std::scoped_lock lock(m_mutex);
    m_values.totalUnitCount = count;
    notifyLocked();
}

void QVITransferNode::addCompletedUnitCount(std::int64_t count, std::int32_t transferSpeed,
                                            std::int32_t secondsRemaining)
{
    const std::scoped_lock lock(m_mutex);
    m_values.completedUnitCount += count;
    m_values.transferSpeed = transferSpeed;
    m_values.secondsRemaining = secondsRemaining;
    notifyLocked();
}

void QVITransferNode::finishUnitCount()
{
    const std::scoped_lock lock(m_mutex);
    m_values.completedUnitCount = m_values.totalUnitCount;
    notifyLocked();
}

void QVITransferNode::notifyLocked()
{
    // A copy, since a final state stops the observing.
    const Observer observer = m_observer;
    if (isFinalState(m_values.state))
        m_observer = nullptr;
    if (observer)
        observer(m_values);
}

} // namespace orvane
