#pragma once

#include "platform/Error.h"

#include <functional>
#include <string_view>

#include <sys/types.h>

namespace orvane {

/// An entry of a folder as the kernel lists it, without reading its status.
struct FolderEntry {
    std::string_view name;
    unsigned char type; ///< A DT_ value, DT_UNKNOWN where the file system does not say.
    ino64_t inode;
};

/// Calls `visit` for each entry of the open folder but "." and "..", in the file system's order.
/// The folder's own descriptor is left where it was: the listing reads through one of its own.
Result<void> forEachEntry(int folder, const std::function<void(const FolderEntry&)>& visit);

} // namespace orvane
