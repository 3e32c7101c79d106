#pragma once

#include "app/base/QVLFlowItemViewModel.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orvane {

class QVLFolder;

/// The folders step of a flow: what an archive reads (QVLType::Source), or the one folder that a
/// retrieve writes to (QVLType::Destination). Each folder is a tile, and may hold many paths.
class QVLFoldersCollectionViewModel : public QVLFlowItemViewModel {
    Q_OBJECT

public:
    using Folders = std::vector<std::shared_ptr<QVLFolder>>;
    using Paths = std::vector<std::string>;
    using Indexes = std::set<std::size_t>;

    using QVLFlowItemViewModel::QVLFlowItemViewModel;

    const Folders& folders() const { return m_folders; }
    Folders foldersAtIndexPaths(const Indexes& indexes) const;
    const Indexes& selectedIndexPaths() const { return m_selectedIndexPaths; }

    bool isPopulated() const override { return !m_folders.empty(); }
    bool isSelected() const override { return !m_selectedIndexPaths.empty(); }
    /// Removes the selected folders.
    void resetViewContent() override;

    bool canAcceptMultipleFilesAndFolders() const { return type() == QVLType::Source; }
    /// A destination is exactly one folder.
    bool canAcceptPaths(const Paths& paths) const;
    /// Where the search for folders begins.
    static QString openPanelBaseURL();

    // These two select the folder, and return false for paths that cannot be accepted.

    /// Adds the paths to the folder at the index, or appends a new folder when there is none. A
    /// destination is replaced instead.
    bool addFolderWithPaths(const Paths& paths, std::size_t index = 0);
    bool replaceFolderAtIndexPath(std::size_t index, const Paths& paths);

    void removeFolderAtIndexPath(std::size_t index) { removeFoldersAtIndexPaths({index}); }
    void removeFoldersAtIndexPaths(const Indexes& indexes);
    void selectFoldersAtIndexPaths(const Indexes& indexes);
    void deselectFoldersAtIndexPaths(const Indexes& indexes);

signals:
    /// A folder came, went, or got more paths.
    void foldersChanged();

private:
    void sendLogWithPathsPerVolumeKind() const;

    Folders m_folders;
    Indexes m_selectedIndexPaths;
};

} // namespace orvane
