#pragma once

#include "tapekit/scsi/SCSIDeviceInfo.h"

namespace orvane {

QString stringForDeviceState(SCSIDeviceState state);

/// Whether a drive is still loading, or a robot still at work.
bool isBecomingReady(const SCSIDeviceInfo& info);

/// Turns what a poll fetched into the report that the drive manager gets: the device's state, and
/// the cartridge's name, barcode, serial number, protection and calibration blocks.
SCSIDeviceInfo transformReceivedMAMInfo(const SCSIDeviceInfo& fetched, int lun);

} // namespace orvane
