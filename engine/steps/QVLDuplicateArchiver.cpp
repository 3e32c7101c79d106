#include "engine/steps/QVLDuplicateArchiver.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <QDateTime>

namespace orvane {

bool QVLDuplicateArchiver::shouldArchive(const QVIFileInfoStruct& info)
{
    using enum QVTLTFSDuplicateType;
    const auto type = static_cast<QVTLTFSDuplicateType>(info.duplicateType);
    return type == SizeDiffers || type == Older || type == Newer;
}

Result<std::optional<std::string>> QVLDuplicateArchiver::archive(const ItemPlace& place)
{
    const auto status = linkStatus(place.name, place.folder);
    if (!status && status.error().isPosix(ENOENT))
        return std::nullopt;
    if (!status)
        return failure(status.error());

    const std::string bareName = pathWithoutExtension(place.name);
    const std::string stem = bareName + '-' + timestampFor(*status);
    const std::string extension = place.name.substr(bareName.size());
    std::string name = stem + extension;
    for (int counter = 2;; ++counter) {
        const auto renamed = renameWithoutReplacing(place.name, name, place.folder);
        if (renamed)
            return name;
        if (!renamed.error().isPosix(EEXIST))
            return failure(renamed.error());
        name = stem;
        name.append(1, ' ').append(std::to_string(counter)).append(extension);
    }
}

std::string QVLDuplicateArchiver::renamedLike(std::string_view name, std::string_view original,
                                              std::string_view archived)
{
    const std::size_t stampStart = pathWithoutExtension(original).size();
    const std::string_view stamp = archived.substr(stampStart, archived.size() - original.size());
    const std::string bareName = pathWithoutExtension(name);
    return bareName + std::string(stamp) + std::string(name.substr(bareName.size()));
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
