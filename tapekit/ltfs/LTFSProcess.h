#pragma once

#include <chrono>
#include <string>

namespace orvane {

/// How long anyone waits for an ltfs to write its index and end.
inline constexpr std::chrono::seconds kIndexWriteLimit{900};

/// The ltfs behind a mount point when it is no child of ours: one that an earlier run has left, or
/// that has become a daemon. It is known by its command line, and its exit status is not to be had.
/// A value for one thread at a time.
class LTFSProcess {
public:
    explicit LTFSProcess(std::string mountPoint);

    bool isRunning();

private:
    bool servesMountPoint(const std::string& processId) const;

    std::string m_mountPoint;
    std::string m_lastSeenId;
};

} // namespace orvane
