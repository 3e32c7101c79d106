#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include "platform/Directory.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/CatalogWrite.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <functional>
#include <string>
#include <unordered_set>

namespace orvane::catalog {

/// Writes an element, under its decoded name, for everything below the snapshot's folder. An
/// element that fails is logged, passed over and returned among the lacks. `onLeaf` may be empty.
/// Into a folder that the write has made (Taken::NameMet), two of the tape's names that the disk
/// takes for one are found and the second is among the lacks; into one that holds elements
/// already (Taken::Replace), they give way.
CatalogWrite mirrorContent(const CatalogSnapshot& tape, const Directory& mirror,
                           const std::function<void()>& onLeaf, Taken taken,
                           WriteFaults* faults = nullptr);

/// Called before a folder of a mirror is changed, by its path: `whole` when all of it goes.
using BeforeChange = std::function<void(const std::string& path, bool whole)>;

/// Brings the mirror of `tapeFolder`, at `mirrorPath`, up to date with a tape that has changed only
/// in some folders, by their paths on the tape: `changed` lists those whose content differs from
/// the mirror's, with every folder on the way to them, and `rewritten` those to be mirrored anew
/// whole. Every other folder's element is taken to be right, and only its times are set again.
/// A name of the tape that the disk takes for another element than its own (by case, or by the
/// form of its accents) is among the lacks, and that element is left as it is. Elements are
/// replaced, never changed, so that a version that shares them keeps them as they
/// were; `beforeChange`, which may be empty, is told first. Returns what it could not write, or
/// could not take out, by the paths below `mirrorPath`.
CatalogWrite updateContent(const QVTLTFSFileItem& tapeFolder, const Directory& mirror,
                           const std::string& mirrorPath,
                           const std::unordered_set<std::string>& changed,
                           const std::unordered_set<std::string>& rewritten,
                           const std::function<void()>& onLeaf,
                           const BeforeChange& beforeChange = {}, WriteFaults* faults = nullptr);

} // namespace orvane::catalog
