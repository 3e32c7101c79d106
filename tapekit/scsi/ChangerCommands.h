#pragma once

#include "platform/ScsiTransport.h"
#include "tapekit/scsi/SCSILibInterface.h"
#include "tapekit/scsi/SCSILibraryElement.h"

namespace orvane {

/// Returns when the cartridge has arrived.
Result<void> SendMoveMediumCommand(ScsiTransport& device, int source, int destination);

/// With `deviceIdentifiers` it asks for the drives' identifiers too, and does without them when the
/// changer does not know that request.
Result<SCSILibraryElementList> SendReadElementStatusCommand(ScsiTransport& device, bool volumeTags,
                                                            SCSILibraryElementType type,
                                                            bool deviceIdentifiers = false);

// These open the robot themselves. The list names the drives where the changer can.
Result<void> SCSILibSendMoveMediumCommand(const SCSILibInterface& robot, int source,
                                          int destination);
Result<SCSILibraryElementList> SCSILibReadAllElementStatusDataCommand(const SCSILibInterface& robot,
                                                                      bool volumeTags);

} // namespace orvane
