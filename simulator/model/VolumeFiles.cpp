#include "simulator/model/VolumeFiles.h"

#include "simulator/model/Refusal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace orvane::sim {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t chunkSize = 64 * 1024;

ItemId addItem(Volume& volume, ItemId folder, const std::string& name, Item::Kind kind)
{
    const std::optional<std::string> stored = storedName(name);
    if (!stored)
        refuse("A name on tape must be UTF-8: " + QString::fromStdString(name));
    const std::optional<ItemId> present = volume.find(folder, *stored);
    if (present && kind == Item::Kind::Folder && volume.item(*present).kind == kind)
        return *present;
    return volume.add(folder, *stored, kind);
}

ItemId addFolders(Volume& volume, const fs::path& path)
{
    ItemId folder = Volume::root;
    for (const fs::path& name : path.relative_path()) {
        if (!name.empty())
            folder = addItem(volume, folder, name, Item::Kind::Folder);
    }
    return folder;
}

void importContents(Volume& volume, const fs::path& source, ItemId file)
{
    std::ifstream input(source, std::ios::binary);
    checked(input ? 0 : -1, source);
    std::vector<char> chunk(chunkSize);
    while (const std::size_t length = input.read(chunk.data(), chunkSize).gcount())
        volume.write(file, volume.item(file).size, {chunk.data(), length});
}

void importChildren(Volume& volume, const fs::path& source, ItemId folder)
{
    for (const fs::path& path : fs::directory_iterator(source)) {
        struct stat status {};
        checked(::lstat(path.c_str(), &status), path);
        ItemId id = 0;
        if (S_ISDIR(status.st_mode)) {
            id = addItem(volume, folder, path.filename(), Item::Kind::Folder);
            importChildren(volume, path, id);
        } else if (S_ISLNK(status.st_mode)) {
            id = addItem(volume, folder, path.filename(), Item::Kind::Link);
            volume.item(id).linkTarget = fs::read_symlink(path);
        } else if (S_ISREG(status.st_mode)) {
            id = addItem(volume, folder, path.filename(), Item::Kind::File);
            importContents(volume, path, id);
        } else {
            refuse("A tape cannot hold " + QString::fromStdString(path));
        }
        volume.item(id).modified = status.st_mtim;
    }
}

void exportContents(const Volume& volume, ItemId file, const fs::path& destination)
{
    std::ofstream output(destination, std::ios::binary);
    std::vector<char> chunk(chunkSize);
    for (qint64 offset = 0; offset < volume.item(file).size; offset += chunkSize)
        output.write(chunk.data(), volume.read(file, offset, chunk));
    checked(output.flush() ? 0 : -1, destination);
}

void exportItem(const Volume& volume, ItemId id, const fs::path& destination)
{
    const Item& item = volume.item(id);
    if (item.kind == Item::Kind::File)
        exportContents(volume, id, destination);
    else if (item.kind == Item::Kind::Link)
        fs::create_symlink(item.linkTarget, destination);
    else
        fs::create_directories(destination);

    for (const auto& [name, child] : item.children)
        exportItem(volume, child, destination / name);
    const timespec times[] = {item.accessed, item.modified};
    checked(::utimensat(AT_FDCWD, destination.c_str(), times, AT_SYMLINK_NOFOLLOW), destination);
}

void collectFiles(const Volume& volume, ItemId id, std::map<std::string, std::string>& files)
{
    const Item& item = volume.item(id);
    if (item.kind == Item::Kind::File) {
        std::string& contents = files[volume.pathOf(id).substr(1)];
        contents.resize(item.size);
        volume.read(id, 0, contents);
    }
    for (const auto& [name, child] : item.children)
        collectFiles(volume, child, files);
}

} // namespace

std::optional<std::string> storedName(std::string_view name)
{
    // LTFS refuses these three, while it takes every other control character.
    constexpr std::array<char16_t, 3> refused{u'\x1F', u'\xFFFE', u'\xFFFF'};
    if (std::ranges::all_of(name, [](unsigned char byte) { return byte < 0x80; }))
        return name.find('\x1F') != name.npos ? std::nullopt : std::optional(std::string(name));
    // The slash keeps a leading byte order mark from being dropped.
    const std::string guarded = '/' + std::string(name);
    const QString text = QString::fromStdString(guarded);
    if (text.toStdString() != guarded
        || std::ranges::any_of(refused, [&](char16_t c) { return text.contains(QChar(c)); }))
        return std::nullopt;
    return text.sliced(1).normalized(QString::NormalizationForm_C).toStdString();
}

void addFile(Volume& volume, const std::string& path, std::string_view contents)
{
    const fs::path file(path);
    const ItemId folder = addFolders(volume, file.parent_path());
    if (file.has_filename())
        volume.write(addItem(volume, folder, file.filename(), Item::Kind::File), 0, contents);
}

void importFolder(Volume& volume, const fs::path& source, const std::string& destination)
{
    importChildren(volume, source, addFolders(volume, destination));
}

void exportVolume(const Volume& volume, const fs::path& destination)
{
    exportItem(volume, Volume::root, destination);
}

std::map<std::string, std::string> filesOf(const Volume& volume)
{
    std::map<std::string, std::string> files;
    collectFiles(volume, Volume::root, files);
    return files;
}

} // namespace orvane::sim
