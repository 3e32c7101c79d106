#pragma once

// Private to its folder: a catalogue's state is changed only by its TapeCatalog.

#include "platform/Error.h"
#include "tapekit/catalog/CatalogState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::catalog {

/// A catalogue's state as it is kept on disk, in kCatalogStatesName beside the catalogue: none is
/// kept of a whole one. A swap under way keeps what the next start needs to finish or undo it.
struct StoredState {
    /// While a catalogue written anew is being put in place of the one there, whose state `state`
    /// still is.
    struct Swap {
        /// What the one written anew lacks.
        CatalogWrite incoming;
        /// Its folder, which tells it from the one it replaces whatever their names are.
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        /// The time of the one it replaces, which names that one's version.
        std::string oldStamp;
    };

    CatalogState state;
    std::optional<Swap> swap;
};

std::string statePath(const std::string& catalogPath);

/// What is kept: Whole when nothing is (TapeCatalog::state() tells None from it), and CutShort
/// for a kept state that cannot be read, of which nothing is known.
StoredState readState(const std::string& catalogPath);

/// Puts the state in place whole (a draft, synced, renamed, and its folder synced), or takes it
/// away when the catalogue is whole or gone.
Result<void> storeState(const std::string& catalogPath, const StoredState& stored);

} // namespace orvane::catalog
