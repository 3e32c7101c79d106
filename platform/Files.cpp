#include "platform/Files.h"

#include "platform/Directory.h"
#include "platform/Paths.h"

#include <QRandomGenerator>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include <unistd.h>

namespace orvane {

namespace {

/// The longest path that a transfer's file record can hold.
constexpr std::size_t kLongestRecordPath = 1023;
constexpr std::size_t kCopyPiece = 1 << 20;

int makeEachFolder(const std::string& path, mode_t mode)
{
    std::string folder;
    for (const std::string& component : pathComponents(path)) {
        folder = joinPath(folder, component);
        if (::mkdir(folder.c_str(), mode) < 0 && errno != EEXIST)
            return errno;
    }
    return 0;
}

Result<void> removeEntry(const Directory& parent, const std::string& name, dev_t device)
{
    const auto status = parent.status(name);
    if (!status)
        return status.error().isPosix(ENOENT) ? Result<void>() : failure(status.error());
    if (!S_ISDIR(status->st_mode))
        return parent.removeFile(name);
    if (status->st_dev != device)
        return posixFailure(EXDEV, name);

    const auto folder = parent.openDirectory(name);
    const auto entries = folder.and_then(&Directory::entries);
    if (!entries)
        return failure(entries.error());
    for (const std::string& entry : *entries) {
        if (auto removed = removeEntry(*folder, entry, device); !removed)
            return removed;
    }
    return checkSystemCall(::unlinkat(parent.descriptor(), name.c_str(), AT_REMOVEDIR), name);
}

using Item = std::pair<std::string, struct stat>;

void collectItems(const std::string& folder, std::vector<Item>& items)
{
    for (const std::string& name : listDirectory(folder).value_or(std::vector<std::string>())) {
        const std::string path = joinPath(folder, name);
        const auto status = linkStatus(path);
        if (!status)
            continue;
        items.emplace_back(path, *status);
        if (S_ISDIR(status->st_mode))
            collectItems(path, items);
    }
}

Result<void> replaceAtomically(const std::string& path, mode_t mode,
                               const std::function<Result<void>(const FileDescriptor&)>& write)
{
    const std::string draft = joinPath(
        parentPath(path), ".orvane-" + std::to_string(QRandomGenerator::system()->generate64()));
    auto file = FileDescriptor::open(draft, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (!file)
        return posixFailure(file.error().code, path);

    const auto written =
        write(*file)
            .and_then([&] { return checkSystemCall(::fsync(file->get())); })
            .and_then([&] { return file->close(); })
            .and_then([&] { return renameIntoPlace(draft, path, Replacing::yes); });
    if (written)
        return {};
    ::unlink(draft.c_str());
    return posixFailure(written.error().code, path);
}

} // namespace

Result<struct stat> linkStatus(const std::string& path, int base)
{
    struct stat status = {};
    if (::fstatat(base, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) < 0)
        return posixFailure(errno, path);
    return status;
}

Result<std::string> readLink(const std::string& path, int base)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlinkat(base, path.c_str(), target, sizeof target);
    if (length < 0 || length == sizeof target)
        return posixFailure(length < 0 ? errno : ENAMETOOLONG, path);
    return std::string(target, length);
}

Result<std::string> resolvedPath(const std::string& path)
{
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        return posixFailure(errno, path);
    return resolved;
}

bool itemExists(const std::string& path)
{
    return linkStatus(path).has_value();
}

bool isDirectory(const std::string& path)
{
    struct stat status = {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isSymbolicLinkAtURL(const std::string& path)
{
    const auto status = linkStatus(path);
    return status && S_ISLNK(status->st_mode);
}

bool isEmptyDirectoryAtURL(const std::string& path)
{
    const auto names = listDirectory(path);
    return names && names->size() < 2;
}

Result<std::vector<std::string>> listDirectory(const std::string& path)
{
    auto names = Directory::open(path).and_then(&Directory::entries);
    if (names)
        std::ranges::sort(*names);
    return names;
}

Result<std::string> readFile(const std::string& path)
{
    return FileDescriptor::open(path, O_RDONLY).and_then(&FileDescriptor::readToEnd);
}

Result<void> syncFolder(const std::string& folder)
{
    const auto opened = FileDescriptor::open(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    if (!opened)
        return failure(opened.error());
    // A file system that cannot sync a folder says so; what it holds is then as safe as it gets.
    if (::fsync(opened->get()) < 0 && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return posixFailure(errno, folder);
    return {};
}

Result<void> renameIntoPlace(const std::string& from, const std::string& to, Replacing replacing)
{
    const auto renamed = replacing == Replacing::yes
                             ? checkSystemCall(::rename(from.c_str(), to.c_str()), to)
                             : renameWithoutReplacing(from, to);
    return renamed.and_then([&] { return syncFolder(parentPath(to)); });
}

Result<void> writeFileAtomically(const std::string& path, std::string_view content, mode_t mode)
{
    return replaceAtomically(path, mode,
                             [&](const FileDescriptor& draft) { return draft.write(content); });
}

Result<void> copyFileAtomically(const std::string& from, const std::string& path, mode_t mode)
{
    const auto source = FileDescriptor::open(from, O_RDONLY);
    if (!source)
        return failure(source.error());
    return replaceAtomically(path, mode, [&](const FileDescriptor& draft) -> Result<void> {
        std::vector<std::byte> buffer(kCopyPiece);
        for (;;) {
            const auto count = source->read(buffer);
            if (!count)
                return failure(count.error());
            if (*count == 0)
                return {};
            if (auto written = draft.write(std::span(buffer).first(*count)); !written)
                return written;
        }
    });
}

Result<void> renameWithoutReplacing(const std::string& from, const std::string& to, int base)
{
    if (::renameat2(base, from.c_str(), base, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return posixFailure(errno, to);

    // LTFS does not know the flag. Only a name that is certainly free will do.
    const auto taken = linkStatus(to, base);
    if (taken || !taken.error().isPosix(ENOENT))
        return posixFailure(taken ? EEXIST : taken.error().code, to);
    return checkSystemCall(::renameat(base, from.c_str(), base, to.c_str()), to);
}

Result<void> exchangeNames(const std::string& one, const std::string& other, int base)
{
    if (::renameat2(base, one.c_str(), base, other.c_str(), RENAME_EXCHANGE) == 0)
        return {};
    const int error = errno == EINVAL || errno == ENOSYS ? ENOTSUP : errno;
    return posixFailure(error, other);
}

Result<void> createDirectories(const std::string& path, mode_t mode)
{
    if (isDirectory(path))
        return {};
    const int error = makeEachFolder(path, mode);
    if (error != 0 || !isDirectory(path))
        return posixFailure(error != 0 ? error : ENOTDIR, path);
    return {};
}

Result<void> removeRecursively(const std::string& path)
{
    const std::string name = lastPathComponent(path);
    if (name.empty() || name == "/" || name == "." || name == "..")
        return posixFailure(EINVAL, path);

    const auto parent = Directory::open(joinPath(parentPath(path), "."));
    if (!parent)
        return parent.error().isPosix(ENOENT) ? Result<void>() : failure(parent.error());
    return parent->status(".").and_then(
        [&](const struct stat& status) { return removeEntry(*parent, name, status.st_dev); });
}

int qvl_createIntermediateDirectories(const std::string& path)
{
    return path.size() > kLongestRecordPath ? ENAMETOOLONG : makeEachFolder(path, 0700);
}

void qvl_enumerateDirectory(const std::string& path, const DirectoryVisitor& visit)
{
    std::vector<Item> items;
    collectItems(path, items);
    std::ranges::sort(items, {}, &Item::first);

    bool stop = false;
    for (auto item = items.begin(); item != items.end() && !stop; ++item)
        visit(item->first, item->second, stop);
}

} // namespace orvane
