#pragma once

#include "platform/FileDescriptor.h"
#include "simulator/model/VolumeIndex.h"

#include <filesystem>
#include <optional>
#include <span>

namespace orvane::sim {

struct MediumControls;

/// The LTFS volume on a cartridge. Like a tape, its data file only ever grows, and its index is in
/// memory until writeIndex(). One thread uses it; it throws when its files cannot be used.
class Volume {
public:
    static constexpr ItemId root = VolumeIndex::root;

    static void format(const std::filesystem::path& folder, const std::string& name,
                       qint64 alreadyUsed = 0);
    static bool isFormatted(const std::filesystem::path& folder);
    static bool isConsistent(const std::filesystem::path& folder);
    static void setConsistent(const std::filesystem::path& folder, bool consistent);
    /// Makes the volume in `to` the same as the one in `from`, its name and last index included.
    /// Neither may be in use.
    static void copy(const std::filesystem::path& from, const std::filesystem::path& to);

    explicit Volume(const std::filesystem::path& folder);

    void writeIndex() const;
    /// Gives what was written after the last index a name again, as files in the folder, which is
    /// made below the root where needed. Returns whether there was any.
    bool gatherUnindexedData(const std::string& folderName);

    const std::string& name() const { return item(root).name; }
    qint64 used() const { return m_index.alreadyUsed + m_endOfData; }

    /// An identifier stays valid, even after a removal, for as long as this object lives.
    Item& item(ItemId id) { return m_index.items[id - root]; }
    const Item& item(ItemId id) const { return m_index.items[id - root]; }
    std::optional<ItemId> find(ItemId folder, std::string_view name) const;
    std::string pathOf(ItemId id) const; ///< Begins with "/"; empty for the root.

    ItemId add(ItemId folder, const std::string& name, Item::Kind kind);
    void remove(ItemId id);
    void move(ItemId id, ItemId folder, const std::string& name);

    qint64 read(ItemId file, qint64 offset, std::span<char> buffer) const;
    void write(ItemId file, qint64 offset, std::span<const char> data);
    void resize(ItemId file, qint64 size);

    /// Carries out the waiting flips that concern this file, or any file.
    void applyFlips(MediumControls& controls, std::optional<ItemId> file = {});

private:
    void touch(ItemId id);
    bool flipByte(ItemId file, qint64 offset);

    std::filesystem::path m_folder;
    FileDescriptor m_data;
    VolumeIndex m_index;
    qint64 m_endOfData = 0;
};

timespec currentTime();

/// Whether `ending` is the last components of `path`, which begins with "/".
bool pathEndsIn(std::string_view path, std::string_view ending);

} // namespace orvane::sim
