#pragma once

#include "tapekit/scsi/DeviceReport.h"

namespace orvane {

QString stringForDeviceState(SCSIDeviceState state);

/// Whether a drive is still loading, or a robot still at work.
bool isBecomingReady(const DeviceReport& info);

/// Turns what a poll fetched into the report that the drive manager gets: the device's state, and
/// the cartridge's name, barcode, serial number, protection and calibration blocks.
DeviceReport transformReceivedMAMInfo(const DeviceReport& fetched, int lun);

} // namespace orvane
