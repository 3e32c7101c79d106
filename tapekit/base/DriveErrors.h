#pragma once

#include "platform/Error.h"
#include "tapekit/base/QVTLTODriveCommand.h"

namespace orvane {

/// The domain of the errors below, and of those that carry an LTFS message number as their code.
inline const QString kQVTLTOKitErrorDomainName = "nl.morrowgate.QVTLTOKit.ErrorDomain";

enum class DriveErrorCode {
    CommandFailed = 0,
    SyncType = 1,
    DriveID = 2,
    FullRecover = 3,
    EnableEject = 4,
    IndexAndCatalog = 5,
    DriveBusy = 6,
    StillMounted = 7,
    Rename = 8,
    Quitting = 9,
    EnclosureWithoutDrive = 100,
    UnsupportedFormat = 101,
    Unmount = 102,
    IndexNotWritten = 103,
};

Error syncDriveError();
Error driveIDError();
Error fullRecoverDriveError();
Error enableEjectDriveError();
Error indexAndCatalogDriveError();
Error driveBusyError();
Error stillMountedError();
Error renameDriveError();
/// Nothing starts on a drive once the program has begun to quit.
Error quittingError();
Error unsupportedFormatError();
Error unmountDriveError();
/// The volume is gone, but ltfs did not end well: the tape may lack what was last written to it.
/// Where the drive went away meanwhile, the error says so, and isDriveGone() knows it.
Error indexNotWrittenError(bool isDriveGone = false);
bool isDriveGone(const Error& error);

/// What a failed tool command completes with. The tool's own error lines say more.
Error errorForCommand(QVTLTODriveCommand command);

} // namespace orvane
