#pragma once

#include "tapekit/base/QVTLTODriveState.h"

namespace orvane {

enum class QVTLTODriveCommand {
    TestError = -10, ///< Mounts a device that does not exist, to see the tool report an error.
    RequestDeviceList = 0,
    Mount = 1,
    Format = 2,
    SetSyncType = 3,
    EnableEject = 4,
    Recover = 5,
    Unmount = 6,
    Load = 7,
    Unload = 8,
    Rename = 9,
    OpenLibrary = 10,
};

// A value outside the enumeration is answered like Mount.

QString stringForDriveCommand(QVTLTODriveCommand command);

/// The state of a drive while the command runs.
QVTLTODriveState activeDriveStateForCommand(QVTLTODriveCommand command);

/// The state of a drive once the command has succeeded.
QVTLTODriveState finishedDriveStateForCommand(QVTLTODriveCommand command);

} // namespace orvane

Q_DECLARE_METATYPE(orvane::QVTLTODriveCommand)
