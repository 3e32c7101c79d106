#include "app/shell/logs/QVIOutlineViewNode.h"

#include "engine/logs/QVLLogInfo.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace orvane {

std::optional<QVIOutlineViewNode> QVIOutlineViewNode::withItem(const FileSystemItem& item)
{
    if (!shouldAddItem(item))
        return std::nullopt;
    const auto entries = item.children();
    return QVIOutlineViewNode{.nodeTitle = toQString(item.relativePath()),
                              .path = item.fullPath(),
                              .isFolder = item.isFolder(),
                              .isLeaf = entries.empty(),
                              .children = withItems(entries)};
}

std::vector<QVIOutlineViewNode>
QVIOutlineViewNode::withItems(const std::vector<FileSystemItem>& items)
{
    std::vector<QVIOutlineViewNode> nodes;
    for (const FileSystemItem& item : items) {
        if (auto node = withItem(item))
            nodes.push_back(std::move(*node));
    }
    return nodes;
}

bool QVIOutlineViewNode::shouldAddItem(const FileSystemItem& item)
{
    const std::string& name = item.relativePath();
    const bool isLog =
        !name.starts_with('.') && pathExtension(name) == QVLLogInfo::logPathExtension;
    return isLog || item.isFolder();
}

} // namespace orvane
