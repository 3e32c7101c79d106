#include "tapekit/ltfs/LTFSCommandLine.h"

#include "platform/MountOptions.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/ltfs/LTFSToolSearch.h"
#include "tapekit/ltfs/QVTLTOPrerequisites.h"

#include <QRegularExpression>

namespace orvane {
namespace {

using Words = std::vector<std::string>;

constexpr auto kForegroundFlag = "-f";
constexpr auto kAbsentDevice = "666";

QString syncOption(const QVariantMap& arguments)
{
    return stringForSyncType(arguments.value(kQVTLTOLTFSArgumentSyncTypeKey),
                             arguments.value(kQVTLTOLTFSArgumentSyncTimeKey));
}

QStringList mountOptions(const QVariantMap& arguments)
{
    if (arguments.contains(kQVTLTOLTFSOverrideMountCommandArguments))
        return arguments[kQVTLTOLTFSOverrideMountCommandArguments].toString().split(
            QRegularExpression("\\s"));

    QStringList words;
    const auto add = [&words](const QString& option) {
        words << kQVTLTOLTFSCommandOptionPrefix << option;
    };
    if (arguments.contains(kQVTLTOLTFSArgumentVolumeIconPathKey))
        add(arguments[kQVTLTOLTFSArgumentVolumeIconPathKey].toString());
    if (arguments[kQVTLTOLTFSArgumentEnableEjectKey].toBool())
        add("eject");
    if (arguments.contains(kQVTLTOLTFSArgumentSyncTypeKey))
        add(syncOption(arguments));
    if (const QString name = arguments[kQVTLTOLTFSArgumentVolumeNameKey].toString();
        !name.isEmpty())
        add("volname=" + name);
    if (const QVariant timeout = arguments[kQVTLTOLTFSArgumentDaemonTimeoutKey];
        timeout.toInt() != 0)
        add("daemon_timeout=" + timeout.toString());
    return words << kForegroundFlag;
}

QStringList formatOptions(const QVariantMap& arguments)
{
    QStringList words;
    if (arguments[kQVTLTOLTFSFormatTypeKey].toInt() == kQVTLTOLTFSFormatTypeWithMetadataRule)
        words << "--rules=size=1M/name=metadata.xml";
    if (!arguments.value(kQVTLTOLTFSUseCompressionKey, true).toBool())
        words << "--no-compression";
    if (const QVariant barcode = arguments[kQVTLTOLTFSArgumentTapeBarcodeKey]; barcode.isValid())
        words << "--tape-serial="
                     + barcode.toString().left(kQVTLTOLTFSArgumentTapeBarcodeLength).toUpper();
    if (const QVariant name = arguments[kQVTLTOLTFSArgumentTapeNameKey];
        name.isValid() && isLegalTapeName(name.toString()))
        words << "--volume-name=" + name.toString();
    return words;
}

std::optional<Command> programAndFixedWords(const LTFSCommandLine& line)
{
    const std::string device = line.device.toStdString();
    const std::string devname = "devname=" + device;
    const auto ltfs = [](Words words) {
        return Command{QVTLTOPrerequisites::ltfsLaunchPath(), std::move(words)};
    };

    using enum QVTLTODriveCommand;
    switch (line.command) {
    case RequestDeviceList: return ltfs({"-o", "device_list"});
    case Mount: return ltfs({line.mountPoint, "-o", devname});
    case SetSyncType: return ltfs({line.mountPoint, "-o", devname, "-o"});
    case EnableEject: return ltfs({line.mountPoint, "-o", devname, "-o", "eject"});
    case TestError: return ltfs({line.mountPoint, "-o", std::string("devname=") + kAbsentDevice});
    case Format:
        return Command{QVTLTOPrerequisites::mkltfsLaunchPath(), {"--device=" + device, "--force"}};
    case Recover: return Command{QVTLTOPrerequisites::ltfsckLaunchPath(), {device, "-f"}};
    case Unmount: return Command{fuseHelperPath().value_or("fusermount3"), {"-u", line.mountPoint}};
    default: return std::nullopt;
    }
}

} // namespace

std::optional<Command> LTFSCommandLine::taskForCommand() const
{
    std::optional<Command> task = programAndFixedWords(*this);
    if (!task)
        return std::nullopt;

    for (const QString& word : extraArgumentsForCommand())
        task->arguments.push_back(word.toStdString());
    task->arguments = withoutRefusedMountOptions(std::move(task->arguments));
    task->environment = QVTLTOPrerequisites::toolEnvironment();
    // Whatever becomes of us, no tool may be cut off while it writes to a tape.
    task->detached = true;
    return task;
}

QStringList LTFSCommandLine::extraArgumentsForCommand() const
{
    switch (command) {
    case QVTLTODriveCommand::Mount: return mountOptions(arguments);
    case QVTLTODriveCommand::Format: return formatOptions(arguments);
    case QVTLTODriveCommand::SetSyncType: return {syncOption(arguments)};
    default: return {};
    }
}

bool LTFSCommandLine::servesVolumeInForeground() const
{
    return command == QVTLTODriveCommand::Mount
           && extraArgumentsForCommand().contains(kForegroundFlag);
}

} // namespace orvane
