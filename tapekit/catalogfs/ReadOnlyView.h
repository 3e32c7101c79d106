#pragma once

#include "tapekit/catalogfs/CatalogFsArguments.h"

namespace orvane {

/// Mounts the source folder read-only and serves it until it is unmounted. Returns the exit status.
int serveReadOnlyView(const CatalogFsArguments& arguments);

} // namespace orvane
