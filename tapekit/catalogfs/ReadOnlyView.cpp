#include "tapekit/catalogfs/ReadOnlyView.h"

#include "tapekit/catalog/UnfinishedVersions.h"

#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

struct View {
    const CatalogFsArguments& arguments;
    int source;
};

View& view()
{
    return *static_cast<View*>(fuse_get_context()->private_data);
}

/// libfuse's paths are absolute within the mount; the *at calls want them relative to the source.
const char* relative(const char* path)
{
    return path[1] == '\0' ? "." : path + 1;
}

/// Whether the folder holds nothing but the parts of the program's work folder.
bool holdsOnlyWork(int folder)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::fdopendir(folder), ::closedir);
    if (!listing) {
        ::close(folder);
        return false;
    }
    for (const dirent* entry = ::readdir(listing.get()); entry; entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".."
            && std::ranges::find(catalog::kUnfinishedWorkParts, name)
                   == catalog::kUnfinishedWorkParts.end())
            return false;
    }
    return true;
}

/// Whether the source is a catalogue root whose work folder is there: the program's own, and
/// nobody else's to read. A tape may have a folder of any name, but the program gives every folder
/// of a catalogue to all to read; where the file system gives every folder one mode, the work
/// folder is known by what it holds.
bool isUnfinishedVersions()
{
    struct stat status {};
    const std::string name(catalog::kUnfinishedVersionsName);
    if (::fstatat(view().source, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISDIR(status.st_mode))
        return false;
    if ((status.st_mode & 0077) == 0)
        return true;
    const int folder =
        ::openat(view().source, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return folder >= 0 && holdsOnlyWork(folder);
}

/// Whether the path is one that the view does not show.
bool isLeftOut(const char* path)
{
    const std::string_view below = relative(path);
    return below.substr(0, below.find('/')) == catalog::kUnfinishedVersionsName
           && isUnfinishedVersions();
}

int answer(ssize_t result)
{
    return result < 0 ? -errno : static_cast<int>(result);
}

void* start(fuse_conn_info*, fuse_config* config)
{
    config->direct_io = view().arguments.directIo;
    config->use_ino = view().arguments.useInodes;
    return &view();
}

int readStatus(const char* path, struct stat* status, fuse_file_info*)
{
    if (isLeftOut(path))
        return -ENOENT;
    return answer(::fstatat(view().source, relative(path), status, AT_SYMLINK_NOFOLLOW));
}

int readLink(const char* path, char* target, std::size_t capacity)
{
    if (isLeftOut(path))
        return -ENOENT;
    const ssize_t length = ::readlinkat(view().source, relative(path), target, capacity - 1);
    if (length < 0)
        return -errno;
    target[length] = '\0';
    return 0;
}

int listFolder(const char* path, void* listing, fuse_fill_dir_t add, off_t, fuse_file_info*,
               fuse_readdir_flags)
{
    if (isLeftOut(path))
        return -ENOENT;
    const int descriptor =
        ::openat(view().source, relative(path), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (descriptor < 0)
        return -errno;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::fdopendir(descriptor), ::closedir);
    if (!folder) {
        ::close(descriptor);
        return -ENOMEM;
    }

    const std::string folderPath = relative(path) + std::string("/");
    for (errno = 0; const dirent* entry = ::readdir(folder.get()); errno = 0) {
        if (folderPath == "./" && entry->d_name == catalog::kUnfinishedVersionsName
            && isUnfinishedVersions())
            continue;
        struct stat status {};
        status.st_ino = entry->d_ino;
        status.st_mode = DTTOIF(entry->d_type);
        if (add(listing, entry->d_name, &status, 0, fuse_fill_dir_flags{}) != 0)
            return -ENOMEM;
    }
    return -errno;
}

int openFile(const char* path, fuse_file_info* file)
{
    if (isLeftOut(path))
        return -ENOENT;
    if ((file->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    const int descriptor = ::openat(view().source, relative(path), O_RDONLY | O_NOFOLLOW);
    if (descriptor < 0)
        return -errno;
    file->fh = static_cast<std::uint64_t>(descriptor);
    return 0;
}

int readFile(const char*, char* buffer, std::size_t size, off_t offset, fuse_file_info* file)
{
    return answer(::pread(static_cast<int>(file->fh), buffer, size, offset));
}

int closeFile(const char*, fuse_file_info* file)
{
    return answer(::close(static_cast<int>(file->fh)));
}

int readVolumeStatus(const char*, struct statvfs* status)
{
    return answer(::fstatvfs(view().source, status));
}

constexpr fuse_operations operations()
{
    fuse_operations table{};
    table.init = start;
    table.getattr = readStatus;
    table.readlink = readLink;
    table.readdir = listFolder;
    table.open = openFile;
    table.read = readFile;
    table.release = closeFile;
    table.statfs = readVolumeStatus;
    return table;
}

std::string escapedOptionValue(std::string_view value)
{
    std::string escaped;
    for (const char character : value) {
        if (character == ',' || character == '\\')
            escaped += '\\';
        escaped += character;
    }
    return escaped;
}

} // namespace

int serveReadOnlyView(const CatalogFsArguments& arguments)
{
    View view{arguments, ::open(arguments.source.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (view.source < 0) {
        std::perror(arguments.source.c_str());
        return EXIT_FAILURE;
    }

    std::vector<std::string> words = {"catalogfs"};
    words.insert(words.end(), arguments.fuseOptions.begin(), arguments.fuseOptions.end());
    // The mount table then tells which folder a mount shows.
    words.push_back("-oro,subtype=catalogfs,fsname=" + escapedOptionValue(arguments.source));
    words.push_back(arguments.mountPoint);

    std::vector<char*> pointers(words.size() + 1);
    std::ranges::transform(words, pointers.begin(), [](std::string& word) { return word.data(); });
    static constexpr fuse_operations kOperations = operations();
    const int status =
        fuse_main(static_cast<int>(words.size()), pointers.data(), &kOperations, &view);
    ::close(view.source);
    return status;
}

} // namespace orvane
