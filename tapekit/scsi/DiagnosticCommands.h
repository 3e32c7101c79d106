#pragma once

#include "platform/ScsiTransport.h"
#include "tapekit/scsi/SCSILibInterface.h"

#include <QVariantMap>

namespace orvane {

/// REQUEST SENSE: its fields as texts or, without `parse`, a dump in rows of eight bytes.
Result<QVariantMap> GetDeviceSense(ScsiTransport& device, bool parse);

/// Sends any command that reads at most 1024 bytes.
Result<void> SendTestCommand(ScsiTransport& device, const QByteArray& cdb);
/// The same to the changer that appeared last, whose record keeps the current error.
Result<void> TestCommand(const QByteArray& cdb);

/// The drive's serial number, under "Device Serial Number".
Result<QVariantMap> getBasicTapeInfo(SCSIHandle handle);

} // namespace orvane
