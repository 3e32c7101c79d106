#include "app/drives/base/DriveCommands.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tapekit/base/DriveErrors.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/drives/QVTLTODrive.h"
#include "tapekit/ltfs/LTFSErrors.h"
#include "tapekit/ltfs/QVTLTOCommandOutputLine.h"

#include <QCoreApplication>

namespace orvane {

namespace {

const QString kToolLogSender = QStringLiteral("ltfs");

} // namespace

QString logOutputLine(const QVTLTOCommandOutputLine& line)
{
    // The tools end their lines with ")." or "\".", which belong to what they say.
    QString text = line.humanReadableDescription;
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    if (text.trimmed().isEmpty())
        return {};
    sendLogMessage(text, kToolLogSender);
    return text;
}

void logOutputWithoutDrive(QVTLTODriveCommand command)
{
    sendLogMessage(QString("No Drive for command %1").arg(int(command)), kToolLogSender);
}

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
    // The tool's own reason may come with either.
    const auto isGeneric = [&error](Error generic) {
        generic.reason = error.reason;
        return error == generic;
    };
    if (isGeneric(errorForCommand(QVTLTODriveCommand::Mount))
        || isGeneric(errorForCommand(QVTLTODriveCommand::Recover)))
        error.description =
            QCoreApplication::translate("LTFSErrors", "%1 attempt failed").arg(attempt);
    return error;
}

Remedy remedyForError(const Error& error)
{
    const auto problem = problemForCode(error.code);
    if (error.domain != kQVTLTOKitErrorDomainName || !problem)
        return Remedy::none;

    switch (*problem) {
    case LTFSProblem::MountFailed: return Remedy::retry;
    case LTFSProblem::Inconsistent: return Remedy::repair;
    case LTFSProblem::FormatFailed:
    case LTFSProblem::NotFormatted: return Remedy::format;
    case LTFSProblem::NeedsDeepRecovery: return Remedy::readAboutDeepRecovery;
    case LTFSProblem::NoTape: break;
    }
    return Remedy::none;
}

} // namespace orvane
