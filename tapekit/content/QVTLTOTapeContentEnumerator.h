#pragma once

#include "platform/Directory.h"
#include "tapekit/content/FolderLister.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <unordered_set>

namespace orvane {

/// Walks a mounted tape into a tree of selectable items, decoding the names on the way. It is made
/// for one walk, which runs with all its blocks on the caller's thread; a whole walk reads the
/// folders ahead on threads of its own. Any block may be empty.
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

    /// The same, but it lists only the folders given, those on the way to them, and the folders
    /// that `known` lacks or could not list: every other folder keeps its content from `known`,
    /// which an earlier walk of this volume made, and which this one uses up. The paths are the
    /// mount's own. It is for a volume that has changed in those folders alone.
    Result<void> update(std::unique_ptr<QVTLTFSSelectableFileItem> known,
                        const std::vector<std::string>& changedFolders);

    /// The walk alone, over any folder.
    Result<std::unique_ptr<QVTLTFSSelectableFileItem>> readTree() const;
    Result<std::unique_ptr<QVTLTFSSelectableFileItem>>
    updateTree(std::unique_ptr<QVTLTFSSelectableFileItem> known,
               const std::vector<std::string>& changedFolders);

    using Folders = std::unordered_set<std::string>;
    /// After an update: the folders that it listed, normalised, which hold those on the way.
    const Folders& listedFolders() const { return m_listedFolders; }
    /// And the folders that it walked whole, because `known` could not stand for them.
    const Folders& walkedFolders() const { return m_walkedFolders; }

private:
    using Walk = std::function<Result<std::unique_ptr<QVTLTFSSelectableFileItem>>()>;

    Result<void> finish(const Walk& walk);
    /// Lists the folder anew, and takes from `known`, its earlier node, what need not be read.
    Result<void> addContent(QVTLTFSSelectableFileItem& parent, QVTLTFSSelectableFileItem* known,
                            const Directory& folder, const std::string& path);
    Result<void> addContent(QVTLTFSSelectableFileItem& parent, const Directory& folder,
                            const std::string& path) const;
    /// Adds the entries of `folder` below `parent`, and hands each folder among them to
    /// `onFolder` with its name and its path on the tape.
    using FolderBlock = std::function<void(QVTLTFSSelectableFileItem& item, const std::string& name,
                                           const std::string& itemPath)>;
    Result<void> addEntries(QVTLTFSSelectableFileItem& parent, const Directory& folder,
                            const std::string& path, const FolderBlock& onFolder) const;
    void descend(QVTLTFSSelectableFileItem& item, const Directory& parent,
                 const std::string& path) const;
    void addListing(QVTLTFSSelectableFileItem& parent, FolderListing listing,
                    const std::string& path, FolderLister& lister) const;

    std::string m_rootPath;
    ValidatePathBlock m_isValidPathBlock;
    UpdateBlock m_updateBlock;
    CompletionBlock m_completionBlock;
    Folders m_listedFolders;
    Folders m_walkedFolders;
};

} // namespace orvane
