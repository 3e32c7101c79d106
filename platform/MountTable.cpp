#include "platform/MountTable.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <libmount/libmount.h>

namespace orvane {

namespace {

std::string orEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

std::vector<Mount> mountTable()
{
    // libmount sets up its globals on first use, without a lock.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);

    const std::unique_ptr<libmnt_table, decltype(&mnt_unref_table)> table(
        mnt_new_table_from_file("/proc/self/mountinfo"), &mnt_unref_table);
    const std::unique_ptr<libmnt_iter, decltype(&mnt_free_iter)> iterator(
        mnt_new_iter(MNT_ITER_FORWARD), &mnt_free_iter);

    std::vector<Mount> mounts;
    libmnt_fs* entry = nullptr;
    while (table && mnt_table_next_fs(table.get(), iterator.get(), &entry) == 0) {
        mounts.push_back({.mountPoint = orEmpty(mnt_fs_get_target(entry)),
                          .source = orEmpty(mnt_fs_get_source(entry)),
                          .type = orEmpty(mnt_fs_get_fstype(entry))});
    }
    return mounts;
}

std::optional<Mount> mountAt(const std::string& mountPoint)
{
    const std::string parent = parentPath(mountPoint);
    const std::string wanted =
        joinPath(resolvedPath(parent).value_or(parent), lastPathComponent(mountPoint));

    std::optional<Mount> topmost;
    for (Mount& mount : mountTable()) {
        if (mount.mountPoint == wanted)
            topmost = std::move(mount);
    }
    return topmost;
}

std::optional<Mount> mountContaining(const std::string& path)
{
    const auto resolved = resolvedPath(path);
    if (!resolved)
        return std::nullopt;

    std::optional<Mount> longest;
    for (Mount& mount : mountTable()) {
        const bool isLonger = !longest || mount.mountPoint.size() >= longest->mountPoint.size();
        if (isLonger && isAtOrBelow(*resolved, mount.mountPoint))
            longest = std::move(mount);
    }
    return longest;
}

Result<void> unmountFuseVolume(const std::string& mountPoint)
{
    const auto run = runProcess({.program = "fusermount3", .arguments = {"-u", "--", mountPoint}});
    if (!run)
        return failure(run.error());
    if (run->exit.succeeded())
        return {};

    Error error = Error::posix(mountAt(mountPoint) ? EBUSY : EINVAL);
    error.reason = toQString(run->standardError).trimmed();
    return failure(error);
}

} // namespace orvane
