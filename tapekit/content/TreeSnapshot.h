#pragma once

#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <stop_token>

namespace orvane {

/// Copies a tree that belongs to the main thread, for a caller on any thread. The main thread does
/// the work a few folders at a time, so a million items do not freeze the window. Meanwhile it may
/// select, sort, and add or remove placeholders: the copy has no placeholders, and is all selected.
///
/// Null when `stop` came first.
std::unique_ptr<QVTLTFSSelectableFileItem>
snapshotOfTree(std::shared_ptr<const QVTLTFSSelectableFileItem> tree,
               const std::stop_token& stop = {});

/// Frees a tree on another thread, since a large one takes long enough to be felt, and gives the
/// memory back.
void discardTree(std::unique_ptr<QVTLTFSSelectableFileItem> tree);

} // namespace orvane
