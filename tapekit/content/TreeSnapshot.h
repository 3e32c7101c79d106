#pragma once

#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <stop_token>
#include <string>
#include <vector>

namespace orvane {

/// Copies a tree that belongs to the main thread, for a caller on any thread. The main thread does
/// the work a few folders at a time, so a million items do not freeze the window. Meanwhile it may
/// select, sort, and add or remove placeholders: the copy has no placeholders, and is all selected.
///
/// Null when `stop` came first.
std::unique_ptr<QVTLTFSSelectableFileItem>
snapshotOfTree(std::shared_ptr<const QVTLTFSSelectableFileItem> tree,
               const std::stop_token& stop = {});

/// What an archive's source is compared with on the tape: the folders on the way to the
/// destination, and there the items that a name of the source may stand for, with all that they
/// hold.
struct TreeBranch {
    std::string folderPath;         ///< Absolute, as childWithPath() takes it.
    std::vector<std::string> names; ///< Plain names, matched in any Unicode form.
};

/// Copies only that branch, in the same way. There the copy holds what a copy of the whole tree
/// would, in the same order, so that whatever is looked up in it is found alike.
std::unique_ptr<QVTLTFSSelectableFileItem>
snapshotOfBranch(std::shared_ptr<const QVTLTFSSelectableFileItem> tree, TreeBranch branch,
                 const std::stop_token& stop = {});

/// Frees a tree on another thread, since a large one takes long enough to be felt, and gives the
/// memory back.
void discardTree(std::unique_ptr<QVTLTFSSelectableFileItem> tree);
/// Lets go of a shared tree on another thread, which frees it there if nobody else holds it.
void discardTree(std::shared_ptr<QVTLTFSSelectableFileItem> tree);

} // namespace orvane
