#pragma once

#include "engine/record/QVLStringCompare.h"
#include "engine/steps/ExcludedFolders.h"
#include "platform/Directory.h"

#include <atomic>
#include <functional>
#include <memory>

namespace orvane {

class QVLFolder;

/// Builds the disk side's tree from a list of selected paths. One thread uses it; only cancel() may
/// come from another. The caller keeps the root alive.
class QVLSelectionEnumerator {
public:
    using UpdateBlock = std::function<void(const QVTLTFSFileItem&)>;

    QVLSelectionEnumerator(QVTLTFSFileItem& root, std::vector<std::string> selection,
                           ExcludedFolders excluded = ExcludedFolders());

    /// The folder's selection, below a new root that the enumerator owns.
    explicit QVLSelectionEnumerator(const QVLFolder& folder);

    QVTLTFSFileItem& rootDiskFileItem() const { return m_root; }

    /// Called for every node added.
    void setUpdateBlock(UpdateBlock block) { m_updateBlock = std::move(block); }

    /// For sources: each selected path and all below it that the skip list lets through. What
    /// cannot be read stays in the tree as a leaf with its error number, so that it is reported.
    void populateDiskFileItem();

    /// For destinations: those of the paths that exist, as they are and without their content.
    void populateWithExistingItems();

    void cancel() { m_isCancelled = true; }
    bool isCancelled() const { return m_isCancelled; }

private:
    void nameRoot();
    std::vector<std::string> outermostFirst() const;
    QVTLTFSFileItem& addSelectedPath(const std::string& path);
    void enumerateSelection(QVTLTFSFileItem& item, const std::string& path);
    void enumerateSelectionContent(QVTLTFSFileItem& item, const Result<Directory>& folder,
                                   const std::string& resolvedPath);
    QVTLTFSFileItem& addEntry(QVTLTFSFileItem& parent, const Directory& folder,
                              const std::string& name);
    void report(const QVTLTFSFileItem& item) const;

    std::unique_ptr<QVTLTFSFileItem> m_ownRoot;
    QVTLTFSFileItem& m_root;
    std::vector<std::string> m_selection;
    ExcludedFolders m_excluded;
    QVLLTFSStringEncoder m_encoder{QVLLTFSStringEncoderType::Encode};
    QVLStringCompare m_blacklist;
    UpdateBlock m_updateBlock;
    std::atomic<bool> m_isCancelled = false;
};

} // namespace orvane
