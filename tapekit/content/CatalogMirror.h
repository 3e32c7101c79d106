#pragma once

#include "platform/Directory.h"
#include "tapekit/content/CatalogSnapshot.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <unordered_set>

namespace orvane::catalog {

/// Writes an element, under its decoded name, for everything below the snapshot's folder. An
/// element that fails is logged and passed over. `onLeaf` may be empty.
void mirrorContent(const CatalogSnapshot& tape, const Directory& mirror,
                   const std::function<void()>& onLeaf);

/// Brings the mirror of `tapeFolder`, at `mirrorPath`, up to date with a tape that has changed only
/// in some folders, by their paths on the tape: `changed` lists those whose content differs from
/// the mirror's, with every folder on the way to them, and `rewritten` those to be mirrored anew
/// whole. Every other folder's element is taken to be right, and only its times are set again.
void updateContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                   const std::string& mirrorPath, const std::unordered_set<std::string>& changed,
                   const std::unordered_set<std::string>& rewritten,
                   const std::function<void()>& onLeaf);

} // namespace orvane::catalog
