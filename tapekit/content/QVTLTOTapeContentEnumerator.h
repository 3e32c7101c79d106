#pragma once

#include "platform/Directory.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

namespace orvane {

/// Walks a mounted tape into a tree of selectable items, decoding the names on the way. It is made
/// for one walk, which runs with all its blocks on the caller's thread. Any block may be empty.
///
/// An entry whose status cannot be read, and a folder that cannot be listed, become leaves that
/// carry the errno.
class QVTLTOTapeContentEnumerator {
public:
    /// Returns false to leave an entry out, with all that it holds.
    using ValidatePathBlock = std::function<bool(const std::string& path)>;
    /// Called for every new node, a folder before its content.
    using UpdateBlock = std::function<void(QVTLTFSSelectableFileItem& item)>;
    using CompletionBlock = std::function<void(std::shared_ptr<QVTLTFSSelectableFileItem> root)>;

    QVTLTOTapeContentEnumerator(std::string rootPath, ValidatePathBlock isValidPathBlock,
                                UpdateBlock updateBlock, CompletionBlock completionBlock);

    /// Walks the volume and hands the tree to the completion block. Fails without calling that
    /// block when the root cannot be listed, or when no volume is mounted there before and after
    /// the walk: a bare mount point would pass for an empty tape.
    Result<void> main();

    /// The walk alone, over any folder.
    Result<std::unique_ptr<QVTLTFSSelectableFileItem>> readTree() const;

private:
    Result<void> addContent(QVTLTFSSelectableFileItem& parent, const Directory& folder,
                            const std::string& path) const;
    void descend(QVTLTFSSelectableFileItem& item, const Directory& parent,
                 const std::string& path) const;

    std::string m_rootPath;
    ValidatePathBlock m_isValidPathBlock;
    UpdateBlock m_updateBlock;
    CompletionBlock m_completionBlock;
};

} // namespace orvane
