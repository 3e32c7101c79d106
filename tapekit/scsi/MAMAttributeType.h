#pragma once

namespace orvane {

/// What a write puts into a cartridge's memory.
enum class MAMAttributeType {
    MediaPool = 1,   ///< Has no attribute; the write fails.
    ArchiveDate = 2, ///< Has no attribute; the write fails.
    TapeName = 3,
    VendorName = 4,
    ApplicationName = 5,
    ClarivoCalibration = 6, ///< The value is the volume serial number it was saved under.
};

} // namespace orvane
