#pragma once

#include "tapekit/content/QVTLTFSFileItem.h"

#include <QCoreApplication>
#include <QString>

namespace orvane {

enum class ControlState : std::int8_t { Mixed = -1, Off = 0, On = 1 };

/// A node with a three-state check box: the nodes of a tape's tree, and of a transfer's folders.
/// A folder is on when all its children are on, off when all are off, and mixed otherwise. A new
/// node is on. Ownership and threads are as for QVIFileItem.
///
/// A subclass overrides makeItem(), so that its nodes keep their class in a copy.
class QVTLTFSSelectableFileItem : public QVTLTFSFileItem {
    Q_DECLARE_TR_FUNCTIONS(QVTLTFSSelectableFileItem)

public:
    using Item = QVTLTFSSelectableFileItem;
    using SelectableBlock = std::function<void(Item& item, bool& stop)>;

    /// The constructors read nothing from the disk; rootItemWithPath() does.
    explicit QVTLTFSSelectableFileItem(std::string_view rootPath);
    QVTLTFSSelectableFileItem(std::string name, std::string_view encodedName, Item* parent);
    ~QVTLTFSSelectableFileItem() override;

    static std::unique_ptr<Item> rootItemWithPath(std::string_view path);
    std::unique_ptr<Item> copy() const;
    void copyPropertiesFromItem(const QVTLTFSFileItem& item) override;

    Item* parent() const { return static_cast<Item*>(QVIFileItem::parent()); }
    Item* root() { return static_cast<Item*>(QVIFileItem::root()); }
    Item* lastChild() const { return static_cast<Item*>(QVIFileItem::lastChild()); }
    FileItemList<Item> children() const { return QVIFileItem::children().as<Item>(); }
    FileItemList<Item> sortedChildren() const
    {
        return QVTLTFSFileItem::sortedChildren().as<Item>();
    }
    Item* childWithPath(std::string_view path);
    Item* childWithName(std::string_view name, bool useEncoding = false) const;
    /// The node that the names lead to; the first of them is this node's own.
    Item* itemEqualToPathWithComponents(Components components);
    std::string description() const override;

    /// The icon theme's name for the item, chosen by extension: reading it would wind the tape.
    virtual QString iconName() const;
    bool isURLEncoded() const { return true; }

    // Changing the selection

    /// An override may depend on the inherited state and on whether the node has children.
    virtual ControlState controlState() const { return m_controlState; }
    /// controlState(), but off for a root.
    ControlState selectedControlState() const;
    void select() { userChangeState(ControlState::On); }
    void deselect() { userChangeState(ControlState::Off); }
    /// Gives the subtree the state and brings the ancestors up to date.
    void userChangeState(ControlState state);
    /// Picks this folder as a destination: it alone turns on, and every ancestor mixed.
    void selectAsFolder();
    void containsSelectedChildFolder();
    void childrenChangeState(ControlState state);
    /// Recomputes this node's state from its children and passes the change upwards.
    void parentChangeState();
    void contentControlStateChanged();
    /// Called when the node's state was recomputed. A root's is called once for every change.
    void setControlStateChangedBlock(std::function<void()> block);
    /// Adds the node at an absolute path of stored names to the selection. Returns whether it
    /// exists.
    bool updateSelectionWithPath(std::string_view path);

    // Reading the selection

    /// The topmost nodes that are on. An only child that is on turns its parent on, so find an
    /// archive's destination with childWithPath(), not here.
    std::vector<Item*> selection();
    /// The leaves that are not off.
    std::vector<Item*> flatSelection();
    std::uint64_t amountOfSelectedChildren() const override;
    std::uint64_t selectedSize() const override;
    /// "2 folders & 1 file", or the one selected name; none when nothing or everything is selected.
    std::optional<QString> selectionDescription();
    /// "2 folders & 1 file": how the windows name several selected items, of a tape or a disk.
    static QString describeSelectedCounts(std::int64_t folders, std::int64_t files);
    /// The encoded names from the topmost selected folder below the root down to this node: where
    /// a retrieve without full paths puts it.
    std::string encodedSelectedPath() const;
    /// enumerateSorted() without the nodes that are off.
    void enumerateSortedSelectable(const SelectableBlock& block);
    void enumerateSortedSelectable(const SelectableBlock& block, bool& stop);

    // Only what is selected is compared, at the place where it will land.

    void findDuplicatesInContentsOfDiskFileItem(QVTLTFSFileItem& diskFolder) override;
    bool updateDuplicateTypeInComparisonToDiskFileItem(QVTLTFSFileItem& diskItem) override;
    bool
    updateDuplicateTypeInComparisonToFullPathInDiskFileItem(QVTLTFSFileItem& diskItem) override;

protected:
    std::unique_ptr<QVIFileItem> makeItem(std::string name, std::string_view encodedName,
                                          QVIFileItem* parent) const override;
    void childAdded(QVIFileItem& child) override;
    void childrenRemoved(FileItemList<QVIFileItem> items) override;
    void statusChanged() override;

private:
    struct Folder;
    struct Totals {
        std::uint64_t items = 0;
        std::uint64_t bytes = 0;
    };

    Folder& folder();
    void setControlState(ControlState state);
    void reportToParent();
    void dropTotals();
    Totals selectedTotals() const;
    void callControlStateChangedBlock() const;
    bool isLookedThrough() const;
    void collectSelection(std::vector<Item*>& items);
    void collectFlatSelection(std::vector<Item*>& items);

    ControlState m_controlState = ControlState::On;
    /// The state under which the parent counts this node; none until it is the parent's child.
    std::optional<ControlState> m_countedState;
    std::unique_ptr<Folder> m_folder;
};

} // namespace orvane
