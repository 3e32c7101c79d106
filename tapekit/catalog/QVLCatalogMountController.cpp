#include "tapekit/catalog/QVLCatalogMountController.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/OneShot.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "platform/UserDefaults.h"
#include "tapekit/content/LTFSEncoding.h"
#include "tapekit/ltfs/QVTLTOPrerequisites.h"

#include <sys/statvfs.h>
#include <unistd.h>

namespace orvane {
namespace {

constexpr auto kMountsFolderName = "Orvane.TapeCatalog";
constexpr mode_t kPrivateFolderMode = 0700;
constexpr auto kMountTimeLimit = 10s;
constexpr auto kMountPollInterval = 10ms;

/// Two requests at once must not both find the mount point free.
std::mutex mountMutex;

void log(const QString& format, const std::string& path)
{
    systemLog("QVLCatalogMountController " + format.arg(toQString(path)));
}

/// False also for the dead mount that a killed tool leaves, and for one whose folder was replaced.
bool showsFolder(const std::string& mountPoint, const std::string& path)
{
    const auto mount = mountAt(mountPoint);
    // The kernel answers stat() from its cache, but always asks the tool about the volume.
    struct statvfs volume {};
    struct stat shown {};
    struct stat source {};
    return mount && mount->source == path && ::statvfs(mountPoint.c_str(), &volume) == 0
           && ::stat(mountPoint.c_str(), &shown) == 0 && ::stat(path.c_str(), &source) == 0
           && shown.st_ino == source.st_ino;
}

bool unmount(const std::string& mountPoint)
{
    const auto unmounted = unmountFuseVolume(mountPoint);
    if (!unmounted) {
        systemLog(QString("QVLCatalogMountController error unmounting volume at url %1: %2")
                      .arg(toQString(mountPoint), unmounted.error().toString()));
    }
    return unmounted.has_value();
}

Command toolCommand(const std::string& path, const std::string& name, const std::string& mountPoint)
{
    Command command{.program = QVTLTOPrerequisites::catalogFSPath().value_or(""),
                    .arguments = {"-f", "-r", "-odirect_io", "-ouse_ino", "-oauto_cache",
                                  "-onoappledouble", "-odaemon_timeout=60", "-olocal",
                                  "-oblocksize=65536", "-ovolname=" + name, "-ovolicon=AppIcon",
                                  path, mountPoint},
                    .detached = true};
    return command;
}

/// The tool serves the mount until it is unmounted, so it outlives this call.
bool startToolAndWait(const Command& command, const std::string& mountPoint)
{
    const OneShot<Result<ExitStatus>> ended;
    const ChildProcess tool(
        command, [](OutputChannel, const std::string& line) { log("%1", line); }, ended);
    const auto deadline = Clock::now() + kMountTimeLimit;
    while (!mountAt(mountPoint)) {
        if (ended.waitFor(kMountPollInterval) || Clock::now() > deadline) {
            tool.sendSignal();
            return false;
        }
    }
    return true;
}

bool mountFolder(const std::string& path, const std::string& name, const std::string& mountPoint)
{
    if (showsFolder(mountPoint, path))
        return true;
    if (mountAt(mountPoint) && !unmount(mountPoint))
        return false;
    return QVLCatalogMountController::createMountPathForCatalogWithName(name)
           && startToolAndWait(toolCommand(path, name, mountPoint), mountPoint);
}

} // namespace

bool QVLCatalogMountController::mountCatalogAtPath(const std::string& path, const std::string& name)
{
    const std::scoped_lock lock(mountMutex);
    const std::string volumeName = name.empty() ? lastPathComponent(path) : name;
    const std::string mountPoint = joinPath(mountsFolder(), volumeName);
    if (!isSinglePathComponent(volumeName) || !mountFolder(path, volumeName, mountPoint)) {
        log("Error. Can't mount the Catalog at path %1", path);
        return false;
    }
    UserDefaults(kSharedUserDefaultSuiteIdentifier)
        .setValue(kQVLMountPathKey, toQString(mountPoint));
    return true;
}

void QVLCatalogMountController::unmountCatalogAtPath(const std::string& mountPoint)
{
    const std::scoped_lock lock(mountMutex);
    unmount(mountPoint);
    removeDirectoryForCatalogMountAtPath(mountPoint);
}

void QVLCatalogMountController::removeDirectoryForCatalogMountAtPath(const std::string& mountPoint)
{
    if (!isDirectory(mountPoint))
        log("Won't remove temporary Catalog Mount directory: %1", mountPoint);
    else if (::rmdir(mountPoint.c_str()) != 0)
        log("Can't remove temporary Catalog Mount directory: %1", mountPoint);
}

std::optional<std::string>
QVLCatalogMountController::createMountPathForCatalogWithName(const std::string& name)
{
    const auto folder = catalogMountsPath();
    if (!folder)
        return std::nullopt;
    const std::string mountPoint = joinPath(*folder, name);
    if (createDirectories(mountPoint, kPrivateFolderMode))
        return mountPoint;
    log("Error. Can't create a Catalog Mount at path %1", *folder);
    return std::nullopt;
}

std::string QVLCatalogMountController::mountsFolder()
{
    return joinPath(places::runtimeFolder(), kMountsFolderName);
}

std::optional<std::string> QVLCatalogMountController::catalogMountsPath()
{
    const std::string folder = mountsFolder();
    if (createDirectories(folder, kPrivateFolderMode))
        return folder;
    log("Can't create a Catalog Mounts Folder at path %1", folder);
    return std::nullopt;
}

bool QVLCatalogMountController::isFuseFileSystemAvailable()
{
    return QVTLTOPrerequisites::catalogFSPath().has_value();
}

QString QVLCatalogMountController::tapeImage()
{
    return "orvane-tape";
}

QString QVLCatalogMountController::stackedTapeImage()
{
    return "orvane-tape-stack";
}

} // namespace orvane
