#pragma once

#include "platform/Error.h"

#include <string>

namespace orvane {

/// The program's own folders below the XDG base folders. The environment is read on each call, and
/// these functions create nothing.
namespace places {

std::string homeFolder();
std::string dataFolder();
std::string configFolder();
std::string cacheFolder();

/// For sockets, locks and mounts. The cache folder where there is no XDG_RUNTIME_DIR.
std::string runtimeFolder();

/// The folder of the running executable.
std::string programFolder();

/// Where sys/ and dev/ are: ORVANE_SYSROOT, by default "/".
std::string sysroot();

/// `path` ("sys/class/scsi_generic") below the sysroot.
std::string inSysroot(std::string_view path);

} // namespace places

/// The support folder, $XDG_DATA_HOME/Orvane, created if need be.
Result<std::string> qvi_applicationSupportDirectory();

/// Its machine-wide counterpart, below the first of $XDG_DATA_DIRS.
Result<std::string> qvi_sharedApplicationSupportDirectory();

} // namespace orvane
