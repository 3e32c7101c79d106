#pragma once

#include "simulator/model/MediumControls.h"
#include "simulator/model/Reports.h"
#include "simulator/server/CartridgeMemory.h"

namespace orvane::sim {

/// One cartridge of a Library, kept in a folder of its own.
struct Cartridge {
    /// Makes the cartridge as described, unless its folder is there from an earlier run. With
    /// `tools`, the real LTFS tools below that prefix format it and work on it.
    Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder,
              const std::optional<QString>& tools = {});

    CartridgeStatus status() const;

    /// Puts what the real tools have written to the cartridge memory since the last look into
    /// the memory chip, as a drive would have. A new volume erases a calibration.
    void takeWhatToolsWrote();

    CartridgeDescription description; ///< Its place and write protection are kept up to date.
    std::filesystem::path folder;
    CartridgeMemory memory;
    std::shared_ptr<MediumControls> controls;
    std::optional<Place> lastSlot; ///< Where the changer took it from.
    bool inUse = false;            ///< An LTFS tool is at work on it, which locks it in its drive.
    std::optional<QString> tools;

private:
    Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder,
              const std::optional<QString>& tools, bool isNew);

    std::map<int, QByteArray> m_seenOnTape;
};

} // namespace orvane::sim
