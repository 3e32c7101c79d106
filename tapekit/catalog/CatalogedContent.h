#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace orvane {

/// What the offline catalogue lists of a tape that has not been read since it was loaded. The
/// catalogue is found by the tape's barcode, which stays with it through renames: of several
/// folders with that barcode, the one of the tape's name, else the newest. None without a barcode,
/// or when the catalogue has no folder for it.
///
/// It reads the disk, for as long as the catalogue is large: call it on a thread of its own.
struct CatalogedContent {
    std::uint64_t files = 0; ///< Files and links; the catalogue keeps no sizes.

    static std::optional<CatalogedContent> forTape(const QString& name, const QString& barcode);
};

} // namespace orvane
