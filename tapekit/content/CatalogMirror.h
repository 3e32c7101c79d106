#pragma once

#include "platform/Directory.h"
#include "tapekit/content/QVTLTFSFileItem.h"

namespace orvane::catalog {

/// Writes an element, under its decoded name, for everything below `tapeFolder`. An element that
/// fails is logged and passed over. `onLeaf` may be empty.
void mirrorContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                   const std::function<void()>& onLeaf);

} // namespace orvane::catalog
