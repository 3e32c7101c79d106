#pragma once

#include "platform/Error.h"

#include <string>
#include <vector>

// The folder in which each drive has its mount point. For any thread.

namespace orvane {

class QVTLTODrive;

inline const std::string kQVTLTFSMountsDirectory = ".MountIndexData";

/// Spelled as the mount table spells it. Empty when the support folder cannot be made.
std::string mountsPath();
std::string mountPathForDrive(const QVTLTODrive& drive);

// These log what went wrong.
Result<void> createMountsDirectory();
Result<void> createMountDirectoryForDrive(const QVTLTODrive& drive);

/// Removes the mount point if it is empty and bare. Never more: a tape might be mounted there.
void removeMountDirectory(const std::string& mountPoint);

/// The mount points of the FUSE volumes in the folder, dead ones included.
std::vector<std::string> volumesInMountsDirectory();

/// Unmounts those volumes and waits until their indexes are written. Errors are ignored.
void unmountVolumesInMountsDirectory();

} // namespace orvane
