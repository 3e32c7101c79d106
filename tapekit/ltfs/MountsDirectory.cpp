#include "tapekit/ltfs/MountsDirectory.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "tapekit/ltfs/LTFSProcess.h"

#include <thread>

#include <unistd.h>

namespace orvane {
namespace {

constexpr auto kProcessCheckInterval = 20ms;

} // namespace

Result<void> createMountFolder(const std::string& path, const QString& failureText)
{
    const auto created =
        path.empty() ? posixFailure(ENOENT, places::dataFolder()) : createDirectories(path, 0700);
    if (!created)
        sendLogMessage(QString("%1: %2").arg(failureText, created.error().description));
    return created;
}

std::string mountsPath()
{
    const auto support = qvi_applicationSupportDirectory().and_then(resolvedPath);
    if (!support)
        return {};
    const std::string path = joinPath(*support, kQVTLTFSMountsDirectory);
    return resolvedPath(path).value_or(path);
}

Result<void> createMountsDirectory()
{
    return createMountFolder(mountsPath(), "setup Can't create a temporary mounts directory");
}

void removeMountDirectory(const std::string& mountPoint)
{
    ::rmdir(mountPoint.c_str());
}

std::vector<std::string> volumesInMountsDirectory()
{
    const std::string folder = mountsPath();
    std::vector<std::string> mountPoints;
    for (const Mount& mount : mountTable()) {
        if (!folder.empty() && mount.isFuse() && isAtOrBelow(parentPath(mount.mountPoint), folder))
            mountPoints.push_back(mount.mountPoint);
    }
    return mountPoints;
}

void unmountVolumesInMountsDirectory()
{
    std::vector<LTFSProcess> writingIndexes;
    for (const std::string& mountPoint : volumesInMountsDirectory()) {
        if (unmountFuseVolume(mountPoint))
            writingIndexes.emplace_back(mountPoint);
    }

    const Clock::TimePoint deadline = Clock::now() + kIndexWriteLimit;
    for (LTFSProcess& process : writingIndexes) {
        while (process.isRunning() && Clock::now() < deadline)
            std::this_thread::sleep_for(kProcessCheckInterval);
    }
}

} // namespace orvane
