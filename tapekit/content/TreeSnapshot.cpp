#include "tapekit/content/TreeSnapshot.h"

#include "platform/Memory.h"
#include "platform/OneShot.h"
#include "platform/Queues.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>

namespace orvane {

namespace {

using Item = QVTLTFSSelectableFileItem;

constexpr std::size_t kItemsPerTurn = 10'000;

/// The child that a copy of the whole tree finds by this exact name: placeholders are left out.
const Item* folderNamed(const Item& parent, std::string_view name)
{
    for (QVIFileItem* match : parent.childrenNamed(name, FileItemName::Name)) {
        const auto& child = static_cast<const Item&>(*match);
        if (child.name() == name && !child.isStub())
            return &child;
    }
    return nullptr;
}

/// The children that any of the names may stand for, in the folder's own order.
std::vector<const Item*> counterparts(const Item& folder, const std::vector<std::string>& names)
{
    std::unordered_set<const QVIFileItem*> matched;
    for (const std::string& name : names) {
        for (QVIFileItem* match : folder.childrenNamed(name, FileItemName::EncodedName)) {
            if (!static_cast<const Item&>(*match).isStub())
                matched.insert(match);
        }
    }
    std::vector<const Item*> found;
    if (matched.size() == 1)
        found.push_back(static_cast<const Item*>(*matched.begin()));
    else if (matched.size() > 1)
        std::ranges::copy_if(folder.children(), std::back_inserter(found),
                             [&](const Item* child) { return matched.contains(child); });
    return found;
}

/// A copy in the making. Each folder is copied in one go, as its children may be reordered between
/// two turns; only placeholders are ever removed, and it remembers none of those.
class Snapshot {
public:
    Snapshot(std::shared_ptr<const Item> tree, std::optional<TreeBranch> branch)
        : m_tree(std::move(tree))
        , m_copy(std::make_unique<Item>(m_tree->path()))
        , m_branch(std::move(branch))
    {
        m_copy->setStatus(m_tree->status());
        if (!m_branch)
            m_pendingFolders.emplace_back(m_tree.get(), m_copy.get());
    }

    bool isComplete() const { return !m_branch && m_pendingFolders.empty(); }
    std::unique_ptr<Item> take() { return std::move(m_copy); }

    void advance()
    {
        if (m_branch)
            startBranch(*std::exchange(m_branch, std::nullopt));
        for (std::size_t count = 0; count < kItemsPerTurn && !isComplete();) {
            const auto [folder, twin] = m_pendingFolders.back();
            m_pendingFolders.pop_back();
            copyChildren(*folder, *twin);
            count += folder->children().size();
        }
    }

private:
    /// Copies the folders down to the branch's own, and leaves its counterparts to the turns.
    void startBranch(const TreeBranch& branch)
    {
        const auto names = m_tree->componentsBelow(branch.folderPath);
        if (!names)
            return;
        const Item* folder = m_tree.get();
        Item* twin = m_copy.get();
        for (const std::string& name : *names) {
            folder = folderNamed(*folder, name);
            if (!folder)
                return;
            twin = &copyNode(*twin, *folder);
        }
        for (const Item* child : counterparts(*folder, branch.names))
            copyInto(*twin, *child);
    }

    void copyChildren(const Item& folder, Item& twin)
    {
        for (const Item* child : folder.children()) {
            if (!child->isStub())
                copyInto(twin, *child);
        }
    }

    /// Its content is copied in a later turn.
    void copyInto(Item& twin, const Item& child)
    {
        Item& copy = copyNode(twin, child);
        if (child.hasChildren())
            m_pendingFolders.emplace_back(&child, &copy);
    }

    static Item& copyNode(Item& twin, const Item& child)
    {
        twin.addChildWithStatus(child.name(), child.encodedName(), child.status(), child.isHidden())
            ->setErrorNumber(child.errorNumber());
        return *twin.lastChild();
    }

    const std::shared_ptr<const Item> m_tree;
    std::unique_ptr<Item> m_copy;
    std::optional<TreeBranch> m_branch;
    std::vector<std::pair<const Item*, Item*>> m_pendingFolders;
};

/// Gives up when stopped, since the main thread may then be waiting for this one.
bool advanceOnMainThread(const std::shared_ptr<Snapshot>& snapshot, const std::stop_token& stop)
{
    if (isMainThread()) {
        snapshot->advance();
        return true;
    }
    const OneShot<bool> turn;
    runOnMain([snapshot, turn] {
        snapshot->advance();
        turn.set(true);
    });
    return turn.wait(stop).has_value();
}

std::unique_ptr<Item> finish(const std::shared_ptr<Snapshot>& snapshot, const std::stop_token& stop)
{
    while (!snapshot->isComplete()) {
        if (stop.stop_requested() || !advanceOnMainThread(snapshot, stop))
            return nullptr;
    }
    return snapshot->take();
}

} // namespace

std::unique_ptr<Item> snapshotOfTree(std::shared_ptr<const Item> tree, const std::stop_token& stop)
{
    return finish(std::make_shared<Snapshot>(std::move(tree), std::nullopt), stop);
}

std::unique_ptr<Item> snapshotOfBranch(std::shared_ptr<const Item> tree, TreeBranch branch,
                                       const std::stop_token& stop)
{
    return finish(std::make_shared<Snapshot>(std::move(tree), std::move(branch)), stop);
}

void discardTree(std::unique_ptr<Item> tree)
{
    discardTree(std::shared_ptr(std::move(tree)));
}

void discardTree(std::shared_ptr<Item> tree)
{
    if (tree && tree->hasChildren()) {
        runInBackground([last = std::move(tree)]() mutable {
            last.reset();
            returnFreeMemoryNow();
        });
    }
}

} // namespace orvane
