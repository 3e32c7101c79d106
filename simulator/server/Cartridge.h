#pragma once

#include "simulator/model/MediumControls.h"
#include "simulator/model/Reports.h"
#include "simulator/server/CartridgeMemory.h"

namespace orvane::sim {

/// One cartridge of a Library, kept in a folder of its own.
struct Cartridge {
    /// Makes the cartridge as described, unless its folder is there from an earlier run.
    Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder);

    CartridgeStatus status() const;

    CartridgeDescription description; ///< Its place and write protection are kept up to date.
    std::filesystem::path folder;
    CartridgeMemory memory;
    std::shared_ptr<MediumControls> controls;
    std::optional<Place> lastSlot; ///< Where the changer took it from.
    bool inUse = false;            ///< An LTFS tool is at work on it, which locks it in its drive.

private:
    Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder,
              bool isNew);
};

} // namespace orvane::sim
