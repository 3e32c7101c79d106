#include "simulator/model/Volume.h"

#include "simulator/model/LibraryFolder.h"
#include "simulator/model/MediumControls.h"
#include "simulator/model/Refusal.h"
#include "simulator/model/VolumeIndex.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace orvane::sim {

namespace fs = std::filesystem;

namespace {

constexpr const char* dataFile = "data";
constexpr const char* indexFile = "index";
constexpr const char* inconsistencyMark = "inconsistent";

Item newItem(Item::Kind kind, const std::string& name)
{
    Item item;
    item.kind = kind;
    item.name = name;
    item.accessed = item.modified = item.changed = currentTime();
    return item;
}

/// The first extent that reaches beyond `offset`.
auto extentFrom(const std::vector<Extent>& extents, qint64 offset)
{
    return std::ranges::upper_bound(extents, offset, {}, &Extent::fileEnd);
}

/// Forgets what the extents hold from `begin` up to `end`.
void cutOut(std::vector<Extent>& extents, qint64 begin, qint64 end)
{
    if (extentFrom(extents, begin) == extents.end())
        return;
    std::vector<Extent> kept;
    for (const Extent& extent : extents) {
        if (extent.fileOffset < begin)
            kept.push_back({extent.fileOffset, extent.tapeOffset,
                            std::min(extent.length, begin - extent.fileOffset)});
        if (extent.fileEnd() > end) {
            const qint64 cut = std::max<qint64>(0, end - extent.fileOffset);
            kept.push_back({extent.fileOffset + cut, extent.tapeOffset + cut, extent.length - cut});
        }
    }
    extents = std::move(kept);
}

void insertExtent(std::vector<Extent>& extents, Extent added)
{
    cutOut(extents, added.fileOffset, added.fileEnd());
    Extent* last = extents.empty() ? nullptr : &extents.back();
    if (last && last->fileEnd() == added.fileOffset
        && last->tapeOffset + last->length == added.tapeOffset)
        last->length += added.length;
    else
        extents.insert(extentFrom(extents, added.fileOffset), added);
}

} // namespace

timespec currentTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool pathEndsIn(std::string_view path, std::string_view ending)
{
    if (!path.ends_with(ending))
        return false;
    path.remove_suffix(ending.size());
    return ending.empty() || ending.starts_with('/') || path.ends_with('/');
}

void Volume::format(const fs::path& folder, const std::string& name, qint64 alreadyUsed)
{
    saveFile(folder / dataFile, {});
    saveFile(folder / indexFile, packIndex({alreadyUsed, {newItem(Item::Kind::Folder, name)}}));
    setConsistent(folder, true);
}

bool Volume::isFormatted(const fs::path& folder)
{
    return fs::exists(folder / indexFile);
}

bool Volume::isConsistent(const fs::path& folder)
{
    return !fs::exists(folder / inconsistencyMark);
}

void Volume::setConsistent(const fs::path& folder, bool consistent)
{
    if (consistent)
        fs::remove(folder / inconsistencyMark);
    else
        saveFile(folder / inconsistencyMark, {});
}

void Volume::copy(const fs::path& from, const fs::path& to)
{
    for (const char* name : {dataFile, indexFile})
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing);
    setConsistent(to, isConsistent(from));
}

Volume::Volume(const fs::path& folder)
    : m_folder(folder)
    , m_data(checked(FileDescriptor::open(folder / dataFile, O_RDWR)))
    , m_index(unpackIndex(loadFile(folder / indexFile)))
    , m_endOfData(::lseek(m_data.get(), 0, SEEK_END))
{}

void Volume::writeIndex() const
{
    saveFile(m_folder / indexFile, packIndex(m_index));
}

bool Volume::gatherUnindexedData(const std::string& folderName)
{
    qint64 indexedEnd = 0;
    for (const Item& each : m_index.items) {
        for (const Extent& extent : each.extents)
            indexedEnd = std::max(indexedEnd, extent.tapeOffset + extent.length);
    }
    if (indexedEnd >= m_endOfData)
        return false;

    const std::optional<ItemId> existing = find(root, folderName);
    const ItemId folder = existing ? *existing : add(root, folderName, Item::Kind::Folder);
    const qint64 length = m_endOfData - indexedEnd;
    const ItemId file =
        add(folder, "blocks-" + std::to_string(indexedEnd) + "-" + std::to_string(m_endOfData),
            Item::Kind::File);
    item(file).extents = {{0, indexedEnd, length}};
    item(file).size = length;
    return true;
}

std::optional<ItemId> Volume::find(ItemId folder, std::string_view name) const
{
    const auto& children = item(folder).children;
    const auto child = children.find(name);
    return child == children.end() ? std::nullopt : std::optional(child->second);
}

std::string Volume::pathOf(ItemId id) const
{
    std::string path;
    for (; id > root; id = item(id).parent)
        path.insert(0, '/' + item(id).name);
    return path;
}

ItemId Volume::add(ItemId folder, const std::string& name, Item::Kind kind)
{
    const ItemId id = root + m_index.items.size();
    m_index.items.push_back(newItem(kind, name));
    move(id, folder, name);
    return id;
}

void Volume::remove(ItemId id)
{
    const ItemId folder = std::exchange(item(id).parent, 0);
    if (folder == 0)
        return;
    item(folder).children.erase(item(id).name);
    touch(folder);
}

void Volume::move(ItemId id, ItemId folder, const std::string& name)
{
    remove(id);
    if (const std::optional<ItemId> replaced = find(folder, name))
        remove(*replaced);
    item(id).parent = folder;
    item(id).name = name;
    item(folder).children.emplace(name, id);
    touch(folder);
}

qint64 Volume::read(ItemId file, qint64 offset, std::span<char> buffer) const
{
    const Item& source = item(file);
    const qint64 end = std::max(offset, std::min<qint64>(source.size, offset + std::ssize(buffer)));
    const auto at = [&](qint64 position) { return buffer.data() + (position - offset); };

    qint64 done = offset;
    for (auto extent = extentFrom(source.extents, offset);
         extent != source.extents.end() && extent->fileOffset < end; ++extent) {
        const qint64 from = std::max(done, extent->fileOffset);
        std::fill(at(done), at(from), '\0');
        done = std::min(end, extent->fileEnd());
        const qint64 position = extent->tapeOffset + from - extent->fileOffset;
        if (::pread(m_data.get(), at(from), done - from, position) != done - from)
            refuse("The cartridge's data cannot be read");
    }
    std::fill(at(done), at(end), '\0');
    return end - offset;
}

void Volume::write(ItemId file, qint64 offset, std::span<const char> data)
{
    if (data.empty())
        return;
    const Extent extent{offset, m_endOfData, std::ssize(data)};
    if (::pwrite(m_data.get(), data.data(), data.size(), m_endOfData) != extent.length)
        refuse("The cartridge's data cannot be stored");
    m_endOfData += extent.length;
    insertExtent(item(file).extents, extent);
    item(file).size = std::max(item(file).size, extent.fileEnd());
    touch(file);
}

void Volume::resize(ItemId file, qint64 size)
{
    cutOut(item(file).extents, size, std::numeric_limits<qint64>::max());
    item(file).size = size;
    touch(file);
}

void Volume::applyFlips(MediumControls& controls, std::optional<ItemId> file)
{
    const ItemId last = file.value_or(m_index.items.size());
    for (MediumControls::Flip& flip : controls.flips) {
        for (ItemId id = file.value_or(root); flip.pending && id <= last; ++id) {
            if (item(id).parent == 0 || !pathEndsIn(pathOf(id), flip.path.view())
                || !flipByte(id, flip.offset))
                continue;
            flip.pending = false;
            ++controls.faultsFired;
        }
    }
}

void Volume::touch(ItemId id)
{
    item(id).modified = item(id).changed = currentTime();
}

bool Volume::flipByte(ItemId file, qint64 offset)
{
    const std::vector<Extent>& extents = item(file).extents;
    const auto extent = extentFrom(extents, offset);
    if (extent == extents.end() || extent->fileOffset > offset)
        return false;
    char byte = 0;
    read(file, offset, {&byte, 1});
    byte = static_cast<char>(~byte);
    checked(::pwrite(m_data.get(), &byte, 1, extent->tapeOffset + offset - extent->fileOffset),
            m_folder / dataFile);
    return true;
}

} // namespace orvane::sim
