#pragma once

#include "platform/Error.h"

#include <string>

namespace orvane::catalog {

/// Makes `to`, which must not exist, a copy of the catalogue folder `from`: every folder made anew
/// with its times, every file and link a hard link to the one in `from`. An element must therefore
/// be replaced in either, never changed in place, for the change to stay there. Works a folder at
/// a time on several threads, and returns once all is made. Fails when any element could not be
/// made, and leaves what it made for the caller to remove.
Result<void> cloneCatalogFolder(const std::string& from, const std::string& to);

} // namespace orvane::catalog
