#pragma once

#include "engine/record/QVIFileInfoStruct.h"
#include "engine/steps/FolderCursor.h"

namespace orvane {

/// Keeps an item that is in a copy's way, under a name with the time of its last change:
/// "clip.mov" becomes "clip-20240501100000.mov". It has no state.
class QVLDuplicateArchiver {
public:
    QVLDuplicateArchiver() = delete;

    /// Whether duplicate detection found a different item of the record's name.
    static bool shouldArchive(const QVIFileInfoStruct& info);

    /// Where the item is. A tape counts the characters of a name, a disk its bytes; a name on a
    /// tape must also fit a disk once it is retrieved.
    enum class Side { disk, tape };

    /// Moves the item aside and returns its new name; nothing when there is no item. Where the
    /// name would be too long for its folder, whole characters are cut from the end of its stem.
    static Result<std::optional<std::string>> archive(const ItemPlace& place, Side side);

    /// The mark of an item set aside: a hyphen and the time of its last change.
    static std::string markOf(const struct stat& status);

    /// The first free name in the folder made of the stem of `like`, `mark` and the extension of
    /// `like`, with a blank and a counter after the mark where it is taken: "clip-20240501100000
    /// 2.mov".
    static Result<std::string> freeName(const ItemPlace& folder, std::string_view like,
                                        std::string_view mark, Side side);

    /// Moves the item at `place` to such a name, and returns it.
    static Result<std::string> moveAside(const ItemPlace& place, std::string_view like,
                                         std::string_view mark, Side side);

    /// What `name` is called once it is set aside as `original` was set aside as `archived`: the
    /// plain form of a name that was moved aside in its encoded form, as the tape gives it back.
    static std::string renamedLike(std::string_view name, std::string_view original,
                                   std::string_view archived);

    /// Sets the item's hidden flag: its folder's list of what file managers do not show names it.
    static Result<void> hideItemAtPath(const std::string& path);

    /// Gives the item its name back, unless something else has it by now.
    static Result<void> restore(const ItemPlace& place, const std::string& archivedName);

    /// Fourteen digits, in local time.
    static std::string timestampFor(const struct stat& status);
};

} // namespace orvane
