#include "app/drives/DriveCommands.h"

#include "platform/UserDefaults.h"
#include "tapekit/drives/DriveErrors.h"
#include "tapekit/drives/LTFSArguments.h"
#include "tapekit/drives/QVTLTODrive.h"

#include <QCoreApplication>

namespace orvane {

QVariantMap mountArgumentsForDrive(const QVTLTODrive& drive)
{
    const UserDefaults& defaults = UserDefaults::standard();
    const QString override = defaults.stringForKey(kQVTLTOLTFSOverrideMountCommandArguments);
    QVariantMap arguments{{kQVTLTOLTFSOverrideMountCommandArguments, override}};
    if (override.isEmpty()) {
        arguments = {
            {kQVTLTOLTFSArgumentEnableEjectKey, false},
            {kQVTLTOLTFSArgumentSyncTypeKey, static_cast<int>(LTFSSyncType::Periodic)},
            {kQVTLTOLTFSArgumentSyncTimeKey, kQVTLTOLTFSDefaultSyncTime},
            {kQVTLTOLTFSArgumentVolumeIconPathKey, drive.desktopIconPath()},
        };
    }

    const QString name = drive.tapeName().isEmpty() ? drive.volumeSerialNumber() : drive.tapeName();
    if (!name.isEmpty() && !drive.willIgnoreTapeUnformattedState())
        arguments.insert(kQVTLTOLTFSArgumentVolumeNameKey, name);
    if (!defaults.boolForKey(kQVTLTOLTFSOverrideMountCommandDaemonTimeout))
        arguments.insert(kQVTLTOLTFSArgumentDaemonTimeoutKey, kQVTLTOLTFSDaemonTimeoutTime);
    return arguments;
}

Error namingAttempt(Error error, const QString& attempt)
{
    if (error == errorForCommand(QVTLTODriveCommand::Mount)
        || error == errorForCommand(QVTLTODriveCommand::Recover))
        error.description =
            QCoreApplication::translate("LTFSErrors", "%1 attempt failed").arg(attempt);
    return error;
}

Remedy remedyForError(const Error& error)
{
    if (error.domain != kQVTLTOKitErrorDomainName)
        return Remedy::none;

    switch (error.code) {
    case 10004:
    case 12012:
    case 12045:
    case 14013: return Remedy::retry;
    case 11027:
    case 11220: return Remedy::repair;
    case 15012:
    case 15044:
    case 17168: return Remedy::format;
    case 17146:
    case 17148: return Remedy::readAboutDeepRecovery;
    default: return Remedy::none;
    }
}

} // namespace orvane
