#include "tapekit/checks/AdviceTexts.h"

#include "tapekit/checks/TextHelpers.h"

#include <QRegularExpression>

namespace orvane::advice {
namespace {

/// Devices and tools choose some of the words that end up in the user's terminal.
QString shellWord(QString word)
{
    static const QRegularExpression plain("\\A[A-Za-z0-9_./:+-]+\\z");
    return plain.match(word).hasMatch() ? word : '\'' + word.replace('\'', "'\\''") + '\'';
}

} // namespace

Advice joinTapeGroup(const QString& node)
{
    return {
        localized("Your account may not use the drive"),
        localized(
            "You need permission to read and write %1, which members of the group “tape” have. Join that group, then log out and log in again.")
            .arg(node),
        "sudo usermod -aG tape $USER"};
}

Advice loadGenericDriver()
{
    return {
        localized("The SCSI generic driver is not loaded"),
        localized(
            "Linux has found a tape drive, but without this driver no program can send it commands."),
        "sudo modprobe sg"};
}

Advice loadAdapterDriver(const QString& adapter, const QString& modalias)
{
    return {
        localized("The host bus adapter has no driver"),
        localized(
            "Linux has found the adapter %1, but no driver has taken it on, so the drives behind it stay hidden.")
            .arg(adapter),
        "sudo modprobe " + shellWord(modalias)};
}

Advice installAdapterDriver(const HostbusAdapter& adapter)
{
    return {
        localized("The %1 driver is missing or out of date").arg(nameOf(adapter)),
        localized(
            "Adapter drivers come with the kernel. Update the system, then restart the computer."),
        "sudo apt update && sudo apt upgrade"};
}

Advice approveEnclosure(const QString& uniqueId)
{
    const QString title = localized("The Thunderbolt device needs your approval");
    if (uniqueId.isEmpty())
        return {
            title,
            localized(
                "Allow it in the Thunderbolt page of the system settings. Or look its identifier up with this command, and pass that to “boltctl enroll”."),
            "boltctl list"};
    return {
        title,
        localized(
            "Linux keeps a new Thunderbolt device disconnected until you allow it, in the system settings or with this command."),
        "boltctl enroll " + shellWord(uniqueId)};
}

Advice updateFirmware(const QString& vendor, const QString& revision)
{
    return {
        localized("Firmware %1 is available").arg(revision),
        localized(
            "The drive runs another revision. You can go on with that; to update it, get the firmware and the update tool from %1.")
            .arg(vendor)};
}

Advice contact(const QString& whom)
{
    return {
        localized("Please contact %1").arg(whom),
        localized(
            "Orvane cannot tell which driver this device needs, and has no address at which to ask. Have the device’s serial number at hand.")};
}

Advice installFuse()
{
    return {
        localized("FUSE is not installed"),
        localized(
            "Tapes and the catalog are mounted through FUSE, and its program fusermount3 was not found."),
        "sudo apt install fuse3"};
}

Advice updateFuse(const Version& wanted)
{
    return {localized("FUSE is out of date"),
            localized("Tapes and the catalog should be mounted with FUSE %1 or later.")
                .arg(wanted.value()),
            "sudo apt update && sudo apt install fuse3"};
}

Advice allowFuseDevice()
{
    return {
        localized("Your account may not use FUSE"),
        localized(
            "You need permission to read and write /dev/fuse, which is normally open to everyone. A container or sandbox must pass the device in."),
        "sudo chmod 0666 /dev/fuse"};
}

Advice repairFuseHelper(const QString& helper)
{
    return {
        localized("FUSE may not mount volumes"),
        localized(
            "%1 lacks the setuid bit that lets it mount on your behalf. Installing it again brings that back.")
            .arg(helper),
        "sudo apt install --reinstall fuse3"};
}

Advice loadFuse()
{
    return {localized("The FUSE kernel module is not loaded"),
            localized("FUSE is installed, but the kernel does not offer /dev/fuse."),
            "sudo modprobe fuse"};
}

Advice installLTFSTools(const QStringList& missingTools, const QStringList& searchedFolders)
{
    return {
        localized("LTFS is not installed"),
        localized(
            "Not found: %1.\n\nGet LTFS from the maker of your drive, or build it from source. Its three tools must be together in one of these folders:\n%2")
            .arg(missingTools.join(", "), searchedFolders.join('\n'))};
}

Advice installVendorLTFS(Vendor vendor)
{
    return {localized("The current LTFS from %1 is needed").arg(nameOf(vendor)),
            localized("Get it from %1, and install it in place of the one on this computer.")
                .arg(nameOf(vendor))};
}

Advice repairLTFS(const QString& complaint)
{
    return {localized("LTFS does not start"),
            (localized("Install LTFS again, in a build made for this system.") + "\n\n" + complaint)
                .trimmed()};
}

Advice installLibrary(const QString& library)
{
    const QString title = localized("LTFS needs %1").arg(library);
    if (library == "libfuse.so.2")
        return {
            title,
            localized(
                "This LTFS was built for FUSE 2, whose library can be installed beside FUSE 3."),
            "sudo apt install libfuse2"};
    return {
        title,
        localized(
            "The ltfs tool cannot start without this library. Install the package that has it. If it came with LTFS, this command makes it known; LD_LIBRARY_PATH is not passed on to the tools."),
        "sudo ldconfig"};
}

Advice installICU()
{
    return {
        localized("LTFS needs the ICU library"),
        localized(
            "Install the version of ICU that your LTFS was built for. This command lists those that your distribution offers."),
        "apt search --names-only libicu"};
}

Advice installBuildTools()
{
    return {localized("The build tools are not installed"),
            localized("They are needed to build LTFS or a driver from source."),
            "sudo apt install build-essential"};
}

Advice nothingToDownload(const QString& item)
{
    return {
        localized("%1 cannot be downloaded").arg(item),
        localized("No download server is set. Get it from its maker or from your distribution.")};
}

} // namespace orvane::advice
