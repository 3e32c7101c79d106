#pragma once

#include "platform/MountWatcher.h"

#include <set>
#include <string>

namespace orvane {

/// Reports the FUSE volumes that appear in the mounts directory and vanish from it; those present
/// at the start count as appearing. It is used, and calls its blocks, on its owner's queue.
class QVTLTOMountMonitor {
public:
    using Block = std::function<void(const std::string& mountPath)>;

    /// `dispatch` puts work on that queue, and drops it once the monitor has gone.
    QVTLTOMountMonitor(const std::function<void(Work)>& dispatch, Block mountAdded,
                       Block mountRemoved);

    /// Reports what has changed now, rather than when its turn on the queue comes.
    void rescan();

private:
    Block m_mountAddedBlock;
    Block m_mountRemovedBlock;
    std::set<std::string> m_mountPaths;
    MountWatcher m_watcher;
};

} // namespace orvane
