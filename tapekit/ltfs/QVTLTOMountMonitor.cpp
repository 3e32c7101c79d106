#include "tapekit/ltfs/QVTLTOMountMonitor.h"

#include "tapekit/ltfs/MountsDirectory.h"

namespace orvane {

QVTLTOMountMonitor::QVTLTOMountMonitor(const std::function<void(Work)>& dispatch, Block mountAdded,
                                       Block mountRemoved)
    : m_mountAddedBlock(std::move(mountAdded))
    , m_mountRemovedBlock(std::move(mountRemoved))
    , m_watcher([this, dispatch] { dispatch([this] { rescan(); }); })
{
    dispatch([this] { rescan(); });
}

void QVTLTOMountMonitor::rescan()
{
    const std::vector<std::string> volumes = volumesInMountsDirectory();
    const std::set<std::string> present(volumes.begin(), volumes.end());
    const std::set<std::string> previous = std::exchange(m_mountPaths, present);

    for (const std::string& path : previous) {
        if (!present.contains(path))
            m_mountRemovedBlock(path);
    }
    for (const std::string& path : present) {
        if (!previous.contains(path))
            m_mountAddedBlock(path);
    }
}

} // namespace orvane
