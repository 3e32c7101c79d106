#pragma once

#include "app/base/QVLBrowserType.h"
#include "app/base/SavedSelection.h"

#include <QObject>

#include <functional>
#include <memory>

namespace orvane {

class QVTLTFSSelectableFileItem;
class QVTLTODrive;

/// The state of one browser sheet, whose view owns it. It works on the drive's own tree, so ticks
/// and placeholder folders stay there after a confirm. It lives on the main thread.
class QVLBrowserViewModel : public QObject {
    Q_OBJECT

public:
    using Item = QVTLTFSSelectableFileItem;
    using Items = std::vector<Item*>;

    /// Remembers the tree's selection for a cancel, and leaves it on show.
    QVLBrowserViewModel(QVLBrowserType type, const std::shared_ptr<QVTLTODrive>& drive,
                        std::function<void(int)> completionBlock);

    Item& rootFileItem() const { return *m_rootFileItem; }
    bool isContentToggleable() const { return m_type == QVLBrowserType::RetrieveSelection; }
    QString title() const;
    QString actionButtonTitle() const;

    /// At first the earlier pick, a destination only where it is one folder; after that, what the
    /// browser reports.
    const Items& selectedItems() const { return m_selectedItems; }
    void selectionChanged(Items items) { m_selectedItems = std::move(items); }
    /// Where a new folder goes: the last selected item, or else the root.
    Item& selectedFolder() const;
    QString selectedFolderName() const;

    static bool showItem(const Item& item);
    bool canSelectItem(const Item& item) const;
    bool isValidSelection(const Items& items) const;

    /// Adds a placeholder to the selected folder and selects it. Null when the name is refused.
    Item* createFolder(const QString& name);
    /// Removes the selected placeholder and selects its parent. False for any other selection.
    bool removeSelectedItems();

    /// `browserSelection` is the destination; ticks are in the tree already.
    void saveSelection(const Items& browserSelection);
    void cancelSelection();

private:
    void removePlaceholders();
    void finish(int result);

    const QVLBrowserType m_type;
    const std::weak_ptr<QVTLTODrive> m_drive;
    const QString m_tapeName;
    const std::function<void(int)> m_completionBlock;
    const std::shared_ptr<Item> m_rootFileItem;
    const SavedSelection m_initialSelection;
    Items m_selectedItems;
    std::vector<std::string> m_placeholderPaths; ///< Only those that this sheet has made.
};

} // namespace orvane
