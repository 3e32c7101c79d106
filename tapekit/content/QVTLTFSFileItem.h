#pragma once

#include "tapekit/content/QVIFileItem.h"
#include "tapekit/content/QVLLTFSStringEncoder.h"

#include <cstddef>
#include <cstdint>
#include <sys/stat.h>

namespace orvane {

/// What the destination holds under a node's name.
enum class QVTLTFSDuplicateType : std::uint8_t {
    None = 0,
    /// Same second but another size; or a file where this node is a folder, or the reverse.
    SizeDiffers = 1,
    Older = 2, ///< This node is the older one.
    Newer = 3,
    Identical = 4,
    FolderIdentical = 5,
};

/// A node that stands for a file or folder: its status, sizes, display order, spanning mark and
/// duplicate state. Ownership and threads are as for QVIFileItem.
///
/// A node from a disk has its plain name as name() and the LTFS form as encodedName(). A node from
/// a tape has the stored name as name() and the DECODED name as encodedName(). Either way name()
/// is what the node's own volume calls it, and encodedName() what a copy will be called.
class QVTLTFSFileItem : public QVIFileItem {
public:
    using Block = std::function<void(QVTLTFSFileItem& item, bool& stop)>;
    using Components = std::span<const std::string>;

    /// The constructors read nothing from the disk; the functions below them do.
    explicit QVTLTFSFileItem(std::string_view rootPath);
    QVTLTFSFileItem(std::string name, std::string_view encodedName, QVTLTFSFileItem* parent);
    ~QVTLTFSFileItem() override;

    static std::unique_ptr<QVTLTFSFileItem> rootItemWithPath(std::string_view path);
    /// A node of the parent's class, for addChild(). It reads its status by its path.
    static std::unique_ptr<QVTLTFSFileItem>
    itemWithName(std::string name, std::string_view encodedName, QVTLTFSFileItem& parent);

    /// A deep copy as a new root at path(), made without touching the disk. Spanning marks,
    /// selection roots, cached sizes, the display order and callbacks are not copied.
    std::unique_ptr<QVTLTFSFileItem> copy() const;
    std::unique_ptr<QVTLTFSFileItem> copyWithParent(QVTLTFSFileItem* parent) const;
    virtual void copyPropertiesFromItem(const QVTLTFSFileItem& item);

    QVTLTFSFileItem* parent() const { return static_cast<QVTLTFSFileItem*>(QVIFileItem::parent()); }
    QVTLTFSFileItem* root() { return static_cast<QVTLTFSFileItem*>(QVIFileItem::root()); }
    QVTLTFSFileItem* lastChild() const
    {
        return static_cast<QVTLTFSFileItem*>(QVIFileItem::lastChild());
    }
    FileItemList<QVTLTFSFileItem> children() const
    {
        return QVIFileItem::children().as<QVTLTFSFileItem>();
    }
    std::string description() const override;

    // Status

    /// Reads the status of path(), without following a link, and whether the item is hidden.
    void initialize() override;
    /// Mode, size, access time and modification time; every other field is zero.
    struct stat status() const;
    void setStatus(const struct stat& status);
    /// A status that stands for "not known": a node made with it keeps an all-zero one.
    static struct stat emptyStat();
    std::int64_t modificationDate() const { return m_modified; }
    virtual bool isDirectory() const { return hasChildren() || S_ISDIR(m_mode); }
    bool isRegularFile() const { return S_ISREG(m_mode); }
    bool isSymLink() const { return S_ISLNK(m_mode); }
    bool isHidden() const { return m_hidden; }
    /// A folder that is still to be created.
    virtual bool isStub() const { return false; }
    unsigned storageType() const { return 1; }

    /// The errno of reading the status or, for a folder, of listing it.
    int errorNumber() const { return m_errorNumber; }
    void setErrorNumber(int errorNumber);
    bool containsError() const { return m_errorNumber != 0; }
    std::string errorDescription() const;

    // Sizes

    /// Zero for a folder and for a node with an error.
    std::uint64_t size() const;
    /// A folder keeps the first total that is not zero, whatever is added to it later.
    std::uint64_t totalSize() const;
    virtual std::uint64_t selectedSize() const;
    /// The number of leaves. An empty folder is a leaf.
    virtual std::uint64_t amountOfSelectedChildren() const;

    // Building and finding

    /// Appends a node of this node's class with a status that the caller has read already. This is
    /// the way for a walk: it costs no system call.
    QVTLTFSFileItem* addChildWithStatus(std::string name, std::string_view encodedName,
                                        const struct stat& status, bool hidden);
    using QVIFileItem::addChildWithPath;
    /// Adds the missing nodes down to an absolute path, each reading its status. Returns the path's
    /// node, or null when the path lies outside this node.
    QVTLTFSFileItem* addChildWithPath(std::string_view path, const QVLLTFSStringEncoder& encoder,
                                      bool sort);
    /// Adds the missing nodes for a path and its encoded twin, all with the given status.
    void addChildrenFromComponentsInPath(std::string_view path, std::string_view encodedPath,
                                         const struct stat& status, bool hidden);
    void addChildrenFromComponents(Components components, Components encodedComponents,
                                   const struct stat& status = emptyStat(), bool hidden = false);
    /// Set on a root; called for each node that addChildWithPath() with an encoder makes.
    void setContentAddedBlock(std::function<void()> block);
    void contentAdded();
    /// Removes the stubs of the subtree.
    void cleanupFileItemStubs();

    /// The node at an absolute path, this one included, or null.
    QVTLTFSFileItem* childWithPath(std::string_view path);
    /// The components of `path` below this node; none when it lies outside.
    std::optional<std::vector<std::string>> componentsBelow(std::string_view path) const;
    /// The child whose name(), or encodedName(), has exactly these bytes, or null.
    QVTLTFSFileItem* childWithName(std::string_view name, bool useEncoding = false) const;
    bool isBaseDirectory(std::string_view path) const;

    // Order and walks

    /// Builds sortedChildren() for the subtree: leaves first, then by name, ignoring case.
    void sortAlphaNumerically();
    /// Empty until sortAlphaNumerically().
    FileItemList<QVTLTFSFileItem> sortedChildren() const;
    static std::vector<QVTLTFSFileItem*> sortedContents(FileItemList<QVTLTFSFileItem> items);
    int localizedCaseInsensitiveCompare(const QVTLTFSFileItem& other) const;

    /// Visits, in display order, the nodes without sorted children, until the block sets `stop`.
    void enumerateSorted(const Block& block);
    void enumerateSorted(const Block& block, bool& stop);
    /// Visits the childless nodes in stored order.
    void enumerateLeaves(const Block& block);
    void enumerateLeaves(const Block& block, bool& stop);
    /// Visits the childless nodes by name alone, with their encodedPath() and status().
    void enumerateSortedLeaves(const std::function<void(const std::string& encodedPath,
                                                        const struct stat& status)>& block) const;

    // Copy paths and spanning

    bool isSelectionRoot() const { return m_selectionRoot; }
    void setSelectionRoot(bool selectionRoot) { m_selectionRoot = selectionRoot; }
    /// The names from the nearest selection root, itself included; none when there is no such root.
    std::optional<std::string> relativePathToCopy() const;
    std::optional<std::string> encodedRelativePathToCopy() const;

    /// Marks a leaf as planned on a tape of a spanning transfer.
    void addToSpanningPart();
    /// For a folder: whether all its leaves are.
    bool isOnSpanningPart() const;
    /// Clears the marks of a leaf, or of every leaf of a folder.
    void cleanupSpanning();
    /// Marks a leaf that failed on that part, from 1. It stays on the part, so no later tape takes
    /// it, and the last part can still name it among the items that are on no tape.
    void failOnSpanningPart(std::size_t part);
    /// The part on which the leaf failed; 0 when it has not.
    std::size_t spanningPartFailedOn() const { return m_spanningFailure; }

    // Duplicates. Plain names are matched, in any Unicode form. A clash of a file with a folder
    // is SizeDiffers on the source node, which may be a folder with children.

    QVTLTFSDuplicateType duplicateType() const { return m_duplicateType; }
    void setDuplicateType(QVTLTFSDuplicateType type) { m_duplicateType = type; }
    /// Whether the destination holds this node already, so that it is not copied.
    bool skipDuplicate() const;
    /// The number of leaves that are skipped.
    std::uint64_t duplicateCount() const;
    void resetDuplicate();
    /// A copy that this program began and never read back is the same as nothing.
    bool isUnverifiedCopy() const { return m_unverifiedCopy; }
    void setUnverifiedCopy(bool unverified) { m_unverifiedCopy = unverified; }
    QVTLTFSDuplicateType duplicateTypeInComparisonToFileItem(const QVTLTFSFileItem& other) const;

    /// Archive: compares this disk node with the content of the destination folder on tape.
    void findDuplicatesInContentsOfTapeFileItem(const QVTLTFSFileItem& tapeFolder);
    bool updateDuplicateTypeInComparisonToTapeFileItem(const QVTLTFSFileItem& tapeItem);
    QVTLTFSDuplicateType duplicateTypeInComparisonToFolderItem(const QVTLTFSFileItem& tapeFolder);

    /// Retrieve: compares this tape node with the content of the destination folder on disk.
    virtual void findDuplicatesInContentsOfDiskFileItem(QVTLTFSFileItem& diskFolder);
    virtual bool updateDuplicateTypeInComparisonToDiskFileItem(QVTLTFSFileItem& diskItem);
    /// Retrieve with full paths: compares this tape root with the destination, level by level.
    void findDuplicatesInContentsOfFullPathOfDiskFileItem(QVTLTFSFileItem& diskFolder);
    virtual bool updateDuplicateTypeInComparisonToFullPathInDiskFileItem(QVTLTFSFileItem& diskItem);
    /// Marks the folders whose children are all skipped.
    void reverseEnumerateParentsAndSetDuplicateState();

protected:
    std::unique_ptr<QVIFileItem> makeItem(std::string name, std::string_view encodedName,
                                          QVIFileItem* parent) const override;
    void childrenRemoved(FileItemList<QVIFileItem> items) override;
    /// Called when size() may have changed.
    virtual void statusChanged() {}

    /// The node that the names lead to from this one, or null.
    QVTLTFSFileItem* descendant(Components names);

private:
    struct Folder;

    Folder& folder() const;
    std::unique_ptr<QVTLTFSFileItem> makeFileItem(std::string name, std::string_view encodedName,
                                                  QVTLTFSFileItem* parent) const;
    void compareChildrenWithDiskFolder(QVTLTFSFileItem& diskFolder);
    template <typename Compare>
    bool anyChildNamed(std::string_view name, FileItemName key, Compare compare) const;

    mutable std::unique_ptr<Folder> m_folder;
    std::int64_t m_size = 0;
    std::int64_t m_accessed = 0;
    std::int64_t m_modified = 0;
    std::int32_t m_accessedNanoseconds = 0;
    std::int32_t m_modifiedNanoseconds = 0;
    mode_t m_mode = 0;
    int m_errorNumber = 0;
    QVTLTFSDuplicateType m_duplicateType = QVTLTFSDuplicateType::None;
    bool m_hidden = false;
    bool m_selectionRoot = false;
    bool m_spanningPart = false;
    bool m_unverifiedCopy = false;
    std::uint16_t m_spanningFailure = 0;
};

} // namespace orvane
