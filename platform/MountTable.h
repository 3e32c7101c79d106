#pragma once

#include "platform/Error.h"

#include <optional>
#include <string>
#include <vector>

// The kernel's mount table. Reading it touches no mounted volume, so a dead mount cannot block it.

namespace orvane {

struct Mount {
    std::string mountPoint;
    std::string source; ///< "/dev/sda1", "ltfs:/dev/sg3"
    std::string type;   ///< "ext4", "fuse", "fuse.sshfs"

    bool isFuse() const { return type == "fuse" || type.starts_with("fuse."); }
    bool operator==(const Mount&) const = default;
};

/// All mounts, oldest first.
std::vector<Mount> mountTable();

/// The volume mounted exactly at `mountPoint`. Links above the mount point are resolved.
std::optional<Mount> mountAt(const std::string& mountPoint);

/// The volume that holds `path`; nothing when the path does not exist.
std::optional<Mount> mountContaining(const std::string& path);

/// Unmounts with fusermount3, never lazily, and waits for that tool: not for the main thread.
/// The volume's own process may still be at work afterwards.
Result<void> unmountFuseVolume(const std::string& mountPoint);

} // namespace orvane
