#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// Facts about the volume that holds a path.

namespace orvane {

/// Stands for a size that cannot be determined.
inline constexpr std::uint64_t kUnknownSize = std::numeric_limits<std::uint64_t>::max();

/// The bytes available at `path` or its nearest existing parent; unknown for "/" itself.
std::uint64_t fileSystemFreeSize(const std::string& path);

enum class DiskDescriptionKey { volumeKind, volumePath, devicePath };

/// Nothing when the path does not exist; the same goes for the two below.
std::optional<std::string> diskDescriptionPropertyForKey(const std::string& path,
                                                         DiskDescriptionKey key);

/// The name of the file-system type.
std::optional<std::string> diskDescriptionVolumeKind(const std::string& path);

/// The mount point.
std::optional<std::string> rootFilePath(const std::string& path);

} // namespace orvane
