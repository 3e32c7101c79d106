#pragma once

#include "app/shell/logs/FileSystemItem.h"

#include <QString>

namespace orvane {

/// One row of the transfer-log outline, with the rows below it. A plain value.
struct QVIOutlineViewNode {
    /// Reads the item and all that is below it; nothing for an item that the outline does not show.
    static std::optional<QVIOutlineViewNode> withItem(const FileSystemItem& item);
    /// The nodes of those items that the outline shows, in the items' order.
    static std::vector<QVIOutlineViewNode> withItems(const std::vector<FileSystemItem>& items);

    /// Every folder, and the ".txt" files that are not hidden.
    static bool shouldAddItem(const FileSystemItem& item);

    QString nodeTitle;
    std::string path;
    bool isFolder = false;
    /// A folder that holds only what the outline leaves out has no children, yet is no leaf.
    bool isLeaf = true;
    std::vector<QVIOutlineViewNode> children;
};

} // namespace orvane
