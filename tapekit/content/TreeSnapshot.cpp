#include "tapekit/content/TreeSnapshot.h"

#include "platform/Memory.h"
#include "platform/OneShot.h"
#include "platform/Queues.h"

namespace orvane {

namespace {

using Item = QVTLTFSSelectableFileItem;

constexpr std::size_t kItemsPerTurn = 10'000;

/// A copy in the making. Each folder is copied in one go, as its children may be reordered between
/// two turns; only placeholders are ever removed, and it remembers none of those.
class Snapshot {
public:
    explicit Snapshot(std::shared_ptr<const Item> tree)
        : m_tree(std::move(tree))
        , m_copy(std::make_unique<Item>(m_tree->path()))
        , m_pendingFolders{{m_tree.get(), m_copy.get()}}
    {
        m_copy->setStatus(m_tree->status());
    }

    bool isComplete() const { return m_pendingFolders.empty(); }
    std::unique_ptr<Item> take() { return std::move(m_copy); }

    void advance()
    {
        for (std::size_t count = 0; count < kItemsPerTurn && !isComplete();) {
            const auto [folder, twin] = m_pendingFolders.back();
            m_pendingFolders.pop_back();
            copyChildren(*folder, *twin);
            count += folder->children().size();
        }
    }

private:
    void copyChildren(const Item& folder, Item& twin)
    {
        for (const Item* child : folder.children()) {
            if (child->isStub())
                continue;
            twin.addChildWithStatus(child->name(), child->encodedName(), child->status(),
                                    child->isHidden())
                ->setErrorNumber(child->errorNumber());
            if (child->hasChildren())
                m_pendingFolders.emplace_back(child, twin.lastChild());
        }
    }

    const std::shared_ptr<const Item> m_tree;
    std::unique_ptr<Item> m_copy;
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

} // namespace

std::unique_ptr<Item> snapshotOfTree(std::shared_ptr<const Item> tree, const std::stop_token& stop)
{
    const auto snapshot = std::make_shared<Snapshot>(std::move(tree));
    while (!snapshot->isComplete()) {
        if (stop.stop_requested() || !advanceOnMainThread(snapshot, stop))
            return nullptr;
    }
    return snapshot->take();
}

void discardTree(std::unique_ptr<Item> tree)
{
    if (tree && tree->hasChildren()) {
        runInBackground([last = std::shared_ptr(std::move(tree))]() mutable {
            last.reset();
            returnFreeMemoryNow();
        });
    }
}

} // namespace orvane
