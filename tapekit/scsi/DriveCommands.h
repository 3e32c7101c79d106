#pragma once

#include "platform/ScsiTransport.h"
#include "tapekit/scsi/DeviceReport.h"
#include "tapekit/scsi/SCSILibInterface.h"

namespace orvane {

/// The status, with the sense text of a device that is not ready or the error of one that gave no
/// answer.
DeviceReport SCSILibSendTestUnitReadyCommand(ScsiTransport& device);

/// INQUIRY's removable-medium bit.
Result<bool> DetectRemovableMedia(ScsiTransport& device);
Result<bool> TestDeviceForRemovableMedia(SCSIHandle handle);

/// Returns when the tape has been loaded or ejected.
Result<void> SCSILibSendLoadUnloadCommand(ScsiTransport& device, bool load);

} // namespace orvane
