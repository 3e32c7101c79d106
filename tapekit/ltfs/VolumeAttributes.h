#pragma once

#include "platform/Directory.h"

// What a mounted LTFS volume tells, and does, through the attributes of its root. Every call waits
// for ltfs, so none is for the main thread.

namespace orvane {

/// The name given at format; empty when the volume has none or does not answer.
QString nameOfVolume(const std::string& mountPoint);
/// Likewise the barcode.
QString barcodeOfVolume(const std::string& mountPoint);

/// Returns once the index is on the tape, which fsync does not see to.
Result<void> writeVolumeIndex(const Directory& root);

} // namespace orvane
