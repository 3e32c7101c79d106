#include "engine/steps/QVLDuplicateArchiver.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/LTFSEncoding.h"
#include "tapekit/content/NameComparison.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <QDateTime>

#include <sys/statvfs.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>

namespace orvane {
namespace {

using Side = QVLDuplicateArchiver::Side;

constexpr std::size_t kEscapeLength = 3;

bool continuesCharacter(char byte)
{
    constexpr unsigned kFollowerMask = 0xC0;
    constexpr unsigned kFollower = 0x80;
    return (static_cast<unsigned char>(byte) & kFollowerMask) == kFollower;
}

bool isHexDigit(char byte)
{
    return std::isxdigit(static_cast<unsigned char>(byte)) != 0;
}

/// Drops the last character, or the last "%XX" that the tape's encoding wrote, so that what is
/// left is still whole text and decodes as the start of the plain name.
void dropLastCharacter(std::string& stem)
{
    const std::size_t size = stem.size();
    if (size >= kEscapeLength && stem[size - kEscapeLength] == '%' && isHexDigit(stem[size - 2])
        && isHexDigit(stem[size - 1])) {
        stem.resize(size - kEscapeLength);
        return;
    }
    std::size_t start = size - 1;
    while (start > 0 && continuesCharacter(stem[start]))
        --start;
    stem.resize(start);
}

/// A tape counts the characters of a name as it stores them. Its names come from a Linux disk and
/// go back to one, which counts the bytes of the plain name.
bool fitsOn(Side side, std::string_view name, std::size_t longest)
{
    if (side == Side::disk)
        return name.size() <= longest;
    const std::string composed = composedName(name);
    const auto characters = static_cast<std::size_t>(
        std::ranges::count_if(composed, [](char byte) { return !continuesCharacter(byte); }));
    return characters <= longest && composedName(decodedString(name)).size() <= NAME_MAX;
}

std::size_t longestNameIn(const ItemPlace& place, Side side)
{
    if (side == Side::tape)
        return kLongestTapeName;
    struct statvfs volume = {};
    if (::fstatvfs(place.folder, &volume) == 0 && volume.f_namemax > 0)
        return volume.f_namemax;
    return NAME_MAX;
}

/// `stem` followed by `ending`, with as much of the stem as leaves room for the ending; nothing
/// when not even the ending alone fits.
std::optional<std::string> fitted(std::string stem, std::string_view ending, std::size_t longest,
                                  Side side)
{
    const auto withEnding = [&] { return std::string(stem).append(ending); };
    while (!fitsOn(side, withEnding(), longest)) {
        if (stem.empty())
            return std::nullopt;
        dropLastCharacter(stem);
    }
    return withEnding();
}

} // namespace

bool QVLDuplicateArchiver::shouldArchive(const QVIFileInfoStruct& info)
{
    using enum QVTLTFSDuplicateType;
    const auto type = static_cast<QVTLTFSDuplicateType>(info.duplicateType);
    return type == SizeDiffers || type == Older || type == Newer;
}

Result<std::optional<std::string>> QVLDuplicateArchiver::archive(const ItemPlace& place, Side side)
{
    const auto status = linkStatus(place.name, place.folder);
    if (!status && status.error().isPosix(ENOENT))
        return std::nullopt;
    if (!status)
        return failure(status.error());
    return moveAside(place, place.name, markOf(*status), side);
}

std::string QVLDuplicateArchiver::markOf(const struct stat& status)
{
    return '-' + timestampFor(status);
}

namespace {

/// Tries the names in turn until `take` finds one free, which is when it does not fail with
/// EEXIST.
Result<std::string> firstFreeName(const ItemPlace& place, std::string_view like,
                                  std::string_view mark, Side side,
                                  const std::function<Result<void>(const std::string&)>& take)
{
    const std::string bareName = pathWithoutExtension(std::string(like));
    const std::string extension = std::string(like).substr(bareName.size());
    const std::size_t longest = longestNameIn(place, side);
    for (int counter = 1;; ++counter) {
        std::string ending(mark);
        if (counter > 1)
            ending.append(1, ' ').append(std::to_string(counter));
        ending += extension;
        const auto name = fitted(bareName, ending, longest, side);
        if (!name)
            return posixFailure(ENAMETOOLONG, like);
        const auto taken = take(*name);
        if (taken)
            return *name;
        if (!taken.error().isPosix(EEXIST))
            return failure(taken.error());
    }
}

} // namespace

Result<std::string> QVLDuplicateArchiver::freeName(const ItemPlace& folder, std::string_view like,
                                                   std::string_view mark, Side side)
{
    return firstFreeName(folder, like, mark, side, [&](const std::string& name) -> Result<void> {
        const auto status = linkStatus(name, folder.folder);
        if (status)
            return posixFailure(EEXIST, name);
        if (status.error().isPosix(ENOENT))
            return {};
        return failure(status.error());
    });
}

Result<std::string> QVLDuplicateArchiver::moveAside(const ItemPlace& place, std::string_view like,
                                                    std::string_view mark, Side side)
{
    return firstFreeName(place, like, mark, side, [&](const std::string& name) {
        return renameWithoutReplacing(place.name, name, place.folder);
    });
}

std::string QVLDuplicateArchiver::renamedLike(std::string_view name, std::string_view original,
                                              std::string_view archived)
{
    if (name == original)
        return std::string(archived);
    // The stem may have been cut, so the two names cannot be matched character by character.
    return composedName(decodedString(archived));
}

Result<void> QVLDuplicateArchiver::hideItemAtPath(const std::string& path)
{
    return setHidden(path, true);
}

Result<void> QVLDuplicateArchiver::restore(const ItemPlace& place, const std::string& archivedName)
{
    return renameWithoutReplacing(archivedName, place.name, place.folder);
}

std::string QVLDuplicateArchiver::timestampFor(const struct stat& status)
{
    return QDateTime::fromSecsSinceEpoch(status.st_mtime).toString("yyyyMMddHHmmss").toStdString();
}

} // namespace orvane
