#pragma once

#include "platform/Error.h"

#include <string>
#include <vector>

// The folder in which each drive has its mount point. For any thread.

namespace orvane {

inline const std::string kQVTLTFSMountsDirectory = ".MountIndexData";

/// Spelled as the mount table spells it. Empty when the support folder cannot be made.
std::string mountsPath();

/// Logs what went wrong.
Result<void> createMountsDirectory();
/// A folder that only we may enter, there or in a folder within; logs, after the text, what went
/// wrong.
Result<void> createMountFolder(const std::string& path, const QString& failureText);

/// Removes the mount point if it is empty and bare. Never more: a tape might be mounted there.
void removeMountDirectory(const std::string& mountPoint);

/// The mount points of the FUSE volumes in the folder, dead ones included.
std::vector<std::string> volumesInMountsDirectory();

/// Unmounts those volumes and waits until their indexes are written. Errors are ignored.
void unmountVolumesInMountsDirectory();

} // namespace orvane
