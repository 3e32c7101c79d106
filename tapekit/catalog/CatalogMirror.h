#pragma once

#include "platform/Directory.h"
#include "tapekit/catalog/CatalogClone.h"
#include "tapekit/catalog/CatalogSnapshot.h"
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

/// Writes into `mirror`, a new empty folder, what `updateContent` would make of `version`, the
/// mirror of an earlier tree of the tape, which stays as it is: the changed folders are written
/// here, and each other folder is made empty and left in `clone`, to be filled from the version's.
/// `version` is null for a folder that the earlier tree lacked.
void updateContentFromVersion(const QVTLTFSFileItem& tapeFolder, const SharedFolder& version,
                              const SharedFolder& mirror,
                              const std::unordered_set<std::string>& changed,
                              const std::unordered_set<std::string>& rewritten,
                              const std::function<void()>& onLeaf, CatalogClone& clone);

} // namespace orvane::catalog
