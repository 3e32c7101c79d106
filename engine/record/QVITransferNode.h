#pragma once

#include "engine/record/QVLTransferState.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane {

/// One transfer as the connect service sees it. The record fills it; any thread may use it.
class QVITransferNode {
public:
    /// Everything about the node at one moment.
    struct Values {
        QUuid uuid = QUuid::createUuid();
        QUuid sourceUuid = QUuid::createUuid();
        QUuid destinationUuid = QUuid::createUuid();
        QString sourceName;
        QString destinationName;
        QString sourceKind; ///< "msdos" for a disk, "lto" for a tape.
        QString destinationKind;
        QVLTransferState state = QVLTransferState::Ready;
        std::int64_t totalUnitCount = 0;
        std::int64_t completedUnitCount = 0;
        std::int32_t transferSpeed = 0;
        std::int32_t secondsRemaining = 0;
    };
    using Observer = std::function<void(const Values&)>;

    explicit QVITransferNode(Values values)
        : m_values(std::move(values))
    {}

    Values values() const;
    QString description() const;

    /// Calls the observer now and after every change of the state or a count, in order and on the
    /// thread that made the change, so it must not block. The first final state is the last call.
    /// The node is locked during the call, so that stopObservingStateUpdate() waits for one that
    /// is under way: the observer must not call the node.
    void startObservingStateUpdate(Observer observer);
    void stopObservingStateUpdate();

    void setState(QVLTransferState state);
    void setTotalUnitCount(std::int64_t count);
    void addCompletedUnitCount(std::int64_t count, std::int32_t transferSpeed,
                               std::int32_t secondsRemaining);
    void finishUnitCount();

private:
    void notifyLocked();

    mutable std::mutex m_mutex;
    Values m_values;
    Observer m_observer;
};

/// The transfers that the connect service shows together.
struct QVITransferNodeGroup {
    QUuid groupUuid = QUuid::createUuid();
    std::vector<std::shared_ptr<QVITransferNode>> transferNodes;
};

} // namespace orvane
