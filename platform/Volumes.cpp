#include "platform/Volumes.h"

#include "platform/MountTable.h"
#include "platform/Paths.h"

#include <sys/statvfs.h>

namespace orvane {

std::uint64_t fileSystemFreeSize(const std::string& path)
{
    auto components = pathComponents(path);
    if (components.size() < 2)
        return kUnknownSize;

    for (; !components.empty(); components.pop_back()) {
        struct statvfs volume = {};
        if (::statvfs(pathWithComponents(components).c_str(), &volume) == 0)
            return std::uint64_t{volume.f_bavail} * volume.f_frsize;
    }
    return kUnknownSize;
}

std::optional<std::string> diskDescriptionPropertyForKey(const std::string& path,
                                                         DiskDescriptionKey key)
{
    const auto mount = mountContaining(path);
    if (!mount)
        return std::nullopt;
    switch (key) {
    case DiskDescriptionKey::volumeKind: return mount->type;
    case DiskDescriptionKey::volumePath: return mount->mountPoint;
    case DiskDescriptionKey::devicePath: return mount->source;
    }
    return std::nullopt;
}

std::optional<std::string> diskDescriptionVolumeKind(const std::string& path)
{
    return diskDescriptionPropertyForKey(path, DiskDescriptionKey::volumeKind);
}

std::optional<std::string> rootFilePath(const std::string& path)
{
    return diskDescriptionPropertyForKey(path, DiskDescriptionKey::volumePath);
}

} // namespace orvane
