#pragma once

#include "platform/Paths.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

namespace orvane::test {

using Item = QVTLTFSSelectableFileItem;
using Names = std::vector<std::string>;

/// A leaf of a tree in memory. A path that ends in a slash is an empty folder.
struct Leaf {
    std::string path;
    off_t size = 0;
    time_t modified = 0;
};

inline std::unique_ptr<Item> makeTree(std::string_view rootPath, QVLLTFSStringEncoderType type,
                                      const std::vector<Leaf>& leaves)
{
    auto root = std::make_unique<Item>(rootPath);
    for (const auto& leaf : leaves) {
        struct stat status {};
        status.st_mode = leaf.path.ends_with('/') ? S_IFDIR : S_IFREG;
        status.st_size = leaf.size;
        status.st_mtime = leaf.modified;
        const auto encoded = QVLLTFSStringEncoder(type).encodedStringForString(leaf.path);
        root->addChildrenFromComponents(pathComponents(leaf.path), pathComponents(encoded), status);
    }
    return root;
}

inline std::unique_ptr<Item> tapeTree(const std::vector<Leaf>& leaves)
{
    return makeTree("/m/12", QVLLTFSStringEncoderType::Decode, leaves);
}

inline std::unique_ptr<Item> diskTree(const std::vector<Leaf>& leaves)
{
    return makeTree("/disk", QVLLTFSStringEncoderType::Encode, leaves);
}

inline Item& at(Item& root, std::string_view relativePath)
{
    Item* item = root.childWithPath(joinPath(root.path(), relativePath));
    if (!item)
        throw std::out_of_range("no node at " + std::string(relativePath));
    return *item;
}

template <typename Items>
Names pathsOf(const Items& items)
{
    Names paths;
    for (const auto* item : items)
        paths.push_back(item->encodedPathUntilRoot());
    return paths;
}

} // namespace orvane::test
