#pragma once

#include "tapekit/content/FileItemIndex.h"
#include "tapekit/content/FileItemList.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

/// A node of a folder hierarchy: a name, an optional second ("encoded") name, and children.
///
/// A node owns its children, so a tree lives as long as its root. All nodes of a tree have the
/// root's class or a subclass of it. A tree has no locks and is used by one thread at a time: even
/// lookups and sums fill caches. Only walking and copying leave it untouched.
class QVIFileItem {
public:
    /// A root, named after the last component of the path.
    explicit QVIFileItem(std::string_view rootPath);
    /// A node that knows its parent but is not its child until addChild(). An empty `encodedName`
    /// means none.
    QVIFileItem(std::string name, std::string_view encodedName, QVIFileItem* parent);
    virtual ~QVIFileItem();
    Q_DISABLE_COPY_MOVE(QVIFileItem)

    const std::string& name() const { return m_name; }
    /// The second name, or name() when there is none.
    const std::string& encodedName() const
    {
        return m_ltfsEncodedName ? *m_ltfsEncodedName : m_name;
    }
    void changeNameTo(std::string name);
    /// Stores the second name, unless it equals name(). Returns whether it was stored.
    bool changeEncodedNameTo(std::string_view encodedName);

    /// Empty unless this is a root.
    std::string rootPath() const;
    /// The root path followed by the names down to this node.
    std::string path() const;
    /// The encoded names from the root's own down to this node.
    std::string encodedPath() const;
    /// The same without the root's name; empty for the root.
    std::string encodedPathUntilRoot() const;
    int hierarchyLevel() const;
    virtual std::string description() const;

    QVIFileItem* parent() const { return m_parent; }
    QVIFileItem* root();
    FileItemList<QVIFileItem> children() const;
    bool hasChildren() const { return !children().empty(); }
    QVIFileItem* lastChild() const;
    /// The children of that name in any Unicode form, in the order they were added.
    FileItemIndex::Matches childrenNamed(std::string_view name, FileItemName key) const;

    /// Appends the child or, with `sort`, leaves all children in the user's alphabetical order.
    template <typename Item>
    Item* addChild(std::unique_ptr<Item> child, bool sort = false)
    {
        Item* added = child.get();
        adopt(std::move(child), sort);
        return added;
    }
    /// Adds a child named after the last component of the path.
    QVIFileItem* addChildWithPath(std::string_view path, bool sort);
    /// Destroys those of the given nodes that are children of this one.
    void removeChildren(const std::vector<QVIFileItem*>& items);
    /// Hands all children over, with what they hold, for another node to adopt.
    std::vector<std::unique_ptr<QVIFileItem>> releaseChildren();

    /// Visits every node of the subtree, children before their parent.
    void enumerate(const std::function<void(QVIFileItem&)>& block);

protected:
    /// A node of this node's class that has read nothing from the disk.
    virtual std::unique_ptr<QVIFileItem> makeItem(std::string name, std::string_view encodedName,
                                                  QVIFileItem* parent) const;
    /// Fills in whatever the class knows about the node's path.
    virtual void initialize() {}
    virtual void childAdded(QVIFileItem&) {}
    /// Called when the children have left the list, before they are destroyed or released.
    virtual void childrenRemoved(FileItemList<QVIFileItem>) {}

    void setRootPath(std::string_view rootPath);

private:
    struct Folder;

    Folder& folder();
    void adopt(std::unique_ptr<QVIFileItem> child, bool sort);
    void dropIndexes();

    QVIFileItem* m_parent = nullptr;
    std::string m_name;
    std::unique_ptr<std::string> m_ltfsEncodedName;
    std::unique_ptr<Folder> m_folder;
};

} // namespace orvane
