#pragma once

#include <QMetaType>
#include <QString>

namespace orvane {

enum class QVTLTODriveState {
    Undetermined = 0,
    NotLoaded = 1,
    Busy = 2,
    Loading = 3,
    Unloading = 4,
    Unformatted = 5,
    NotMounted = 6,
    Mounting = 7,
    Unmounting = 8,
    Formatting = 9,
    Recovering = 10,
    Indexing = 11,
    Cataloging = 12,
    CreatingManifest = 13,
    Mounted = 14,
};

/// What a state says about the drive and its cartridge.
struct DriveStateTraits {
    const char* name;
    bool idle;    ///< Nothing is going on, so a SCSI command may run.
    bool tape;    ///< A cartridge is in the drive.
    bool mounted; ///< The cartridge's volume can be read.
    bool polled;  ///< The device is polled, and its reports decide the state.
    bool cleared; ///< Entering the state forgets what was known about the cartridge.
};

/// A value outside the enumeration has the traits of Undetermined.
const DriveStateTraits& traitsOfDriveState(QVTLTODriveState state);

QString stringForDriveState(QVTLTODriveState state);

} // namespace orvane

Q_DECLARE_METATYPE(orvane::QVTLTODriveState)
