#include "app/shell/logs/FileSystemItem.h"

#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"

namespace orvane {

FileSystemItem::FileSystemItem(std::string fullPath, bool isRoot)
    : m_fullPath(std::move(fullPath))
    , m_relativePath(lastPathComponent(m_fullPath))
    , m_isRoot(isRoot)
{}

FileSystemItem FileSystemItem::rootItemWithPath(std::string path)
{
    return {std::move(path), true};
}

bool FileSystemItem::isFolder() const
{
    if (m_isRoot)
        return isDirectory(m_fullPath);
    const auto status = linkStatus(m_fullPath);
    return status && S_ISDIR(status->st_mode);
}

std::vector<FileSystemItem> FileSystemItem::children() const
{
    if (!isFolder())
        return {};
    const auto names = Directory::open(m_fullPath).and_then(&Directory::entries);
    if (!names)
        return {};

    std::vector<FileSystemItem> items;
    for (const std::string& name : *names)
        items.push_back({joinPath(m_fullPath, name), false});
    return items;
}

std::optional<FileSystemItem> FileSystemItem::childAtIndex(std::size_t index) const
{
    const auto items = children();
    return index < items.size() ? std::optional(items[index]) : std::nullopt;
}

int FileSystemItem::numberOfChildren() const
{
    const auto items = children();
    return items.empty() ? -1 : static_cast<int>(items.size());
}

} // namespace orvane
