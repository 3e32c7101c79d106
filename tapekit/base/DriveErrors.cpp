#include "tapekit/base/DriveErrors.h"

#include <QCoreApplication>

namespace orvane {
namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(DriveErrors)
};

const QString kDriveGoneKey = QStringLiteral("driveGone");

Error driveError(DriveErrorCode code, const QString& description, const QString& reason = {},
                 const QString& suggestion = {})
{
    return {.domain = kQVTLTOKitErrorDomainName,
            .code = static_cast<int>(code),
            .description = description,
            .reason = reason,
            .suggestion = suggestion};
}

} // namespace

Error syncDriveError()
{
    return driveError(DriveErrorCode::SyncType, Texts::tr("Setting the sync type failed."),
                      Texts::tr("Please remove the drive, and add it again. Then try again."));
}

Error driveIDError()
{
    return driveError(DriveErrorCode::DriveID, Texts::tr("Can't find Drive ID"),
                      Texts::tr("Please remove the drive, and add it again"));
}

Error fullRecoverDriveError()
{
    return driveError(DriveErrorCode::FullRecover, Texts::tr("Full recovery failed."),
                      Texts::tr("The volume inconsistency couldn't be repaired."),
                      Texts::tr("Please remove the drive, and add it again. Then try again."));
}

Error enableEjectDriveError()
{
    return driveError(DriveErrorCode::EnableEject, Texts::tr("Enable eject failed."),
                      Texts::tr("Please try again."));
}

Error indexAndCatalogDriveError()
{
    return driveError(DriveErrorCode::IndexAndCatalog, Texts::tr("Index and Catalog failed"),
                      Texts::tr("The Drive is unmounted."));
}

Error driveBusyError()
{
    return driveError(DriveErrorCode::DriveBusy, Texts::tr("The drive is busy."),
                      Texts::tr("Please try again."));
}

Error stillMountedError()
{
    return driveError(DriveErrorCode::StillMounted, Texts::tr("The tape is still mounted."),
                      Texts::tr("Please unmount the tape first."));
}

Error renameDriveError()
{
    return driveError(DriveErrorCode::Rename, Texts::tr("The tape couldn't be renamed."),
                      Texts::tr("Renaming needs a formatted tape and a name."));
}

Error quittingError()
{
    return driveError(DriveErrorCode::Quitting, Texts::tr("Orvane is quitting."),
                      Texts::tr("Nothing new starts on a drive while Orvane quits."));
}

Error unsupportedFormatError()
{
    return driveError(DriveErrorCode::UnsupportedFormat, Texts::tr("Tape issue detected."),
                      Texts::tr("This format is unsupported\n\nPlease contact the vendor."));
}

Error unmountDriveError()
{
    return driveError(DriveErrorCode::Unmount, Texts::tr("Can't unmount"),
                      Texts::tr("Please try again."), Texts::tr("Couldn't unmount the tape."));
}

Error indexNotWrittenError(bool isDriveGone)
{
    const QString reason =
        Texts::tr("Its index may not have been written, so its newest files may be missing.");
    if (!isDriveGone) {
        return driveError(DriveErrorCode::IndexNotWritten,
                          Texts::tr("The tape wasn't unmounted properly."), reason,
                          Texts::tr("Please Repair the tape."));
    }
    Error error =
        driveError(DriveErrorCode::IndexNotWritten,
                   Texts::tr("The drive went away before the tape was unmounted."), reason,
                   Texts::tr("Connect the drive again, then choose Repair... in its menu."));
    error.userInfo.insert(kDriveGoneKey, true);
    return error;
}

bool isDriveGone(const Error& error)
{
    return error.is(kQVTLTOKitErrorDomainName, static_cast<int>(DriveErrorCode::IndexNotWritten))
           && error.userInfo.value(kDriveGoneKey).toBool();
}

Error errorForCommand(QVTLTODriveCommand command)
{
    switch (command) {
    case QVTLTODriveCommand::SetSyncType: return syncDriveError();
    case QVTLTODriveCommand::EnableEject: return enableEjectDriveError();
    case QVTLTODriveCommand::Recover: return fullRecoverDriveError();
    case QVTLTODriveCommand::Unmount: return unmountDriveError();
    default:
        return driveError(DriveErrorCode::CommandFailed, Texts::tr("LTFS command attempt failed"));
    }
}

} // namespace orvane
