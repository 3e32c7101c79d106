#pragma once

#include "platform/ScsiTransport.h"
#include "tapekit/scsi/SCSILibInterface.h"
#include "tapekit/scsi/SCSILibraryElement.h"

namespace orvane {

/// Returns when the cartridge has arrived.
Result<void> SendMoveMediumCommand(ScsiTransport& device, int source, int destination);

Result<SCSILibraryElementList> SendReadElementStatusCommand(ScsiTransport& device, bool volumeTags,
                                                            SCSILibraryElementType type);

// These open the robot themselves.
Result<void> SCSILibSendMoveMediumCommand(const SCSILibInterface& robot, int source,
                                          int destination);
Result<SCSILibraryElementList> SCSILibReadAllElementStatusDataCommand(const SCSILibInterface& robot,
                                                                      bool volumeTags);

} // namespace orvane
