#pragma once

#include <optional>
#include <string>
#include <vector>

// The one search for the LTFS tools, shared by the drives and the checks. For any thread.

namespace orvane {

inline constexpr auto kLTFSTool = "ltfs";
inline constexpr auto kMkltfsTool = "mkltfs";
inline constexpr auto kLtfsckTool = "ltfsck";

enum class LTFSSearch { everywhere, vendorOnly };

/// /usr/local/orvane/bin, PATH and /usr/local/bin; the vendor's tools are never in the first.
/// Under a system root other than "/" there is only that root's usr/local/orvane/bin, so that the
/// machine's tools never meet another root's devices.
std::vector<std::string> ltfsSearchFolders(LTFSSearch search);

/// The first folder that holds all three tools. Failing that it is the one that holds the most, so
/// that a message can name what is missing.
std::string ltfsToolFolder(LTFSSearch search);

bool isToolInstalled(const std::string& path);

/// FUSE 3's fusermount3, which our own mounts and unmounts need. FUSE 2's fusermount, which may
/// stand beside it for an LTFS built on FUSE 2, does not count: its version is not ours.
std::optional<std::string> fuseHelperPath();

} // namespace orvane
