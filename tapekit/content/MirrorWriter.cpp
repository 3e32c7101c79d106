#include "tapekit/content/MirrorWriter.h"

#include "tapekit/content/CatalogElements.h"

#include <thread>
#include <tuple>

namespace orvane::catalog {

MirrorWriter::MirrorWriter(std::function<void()> onLeaf, unsigned threadCount)
    : m_onLeaf(std::move(onLeaf))
    , m_threadCount(std::max(threadCount, 1U))
{}

void MirrorWriter::write(const CatalogSnapshot& tape, const Directory& mirror)
{
    // The caller's folder outlives the write, so the pointer does not own it.
    writeContent(tape.root(), std::shared_ptr<const Directory>(std::shared_ptr<void>(), &mirror));
    if (m_queued.empty())
        return;
    std::vector<std::jthread> helpers;
    for (unsigned count = 1; count < m_threadCount; ++count)
        helpers.emplace_back([this] { work(); });
    work();
}

void MirrorWriter::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queued.empty() || m_busy == 0; });
        if (m_queued.empty())
            return;
        const Folder folder = std::move(m_queued.back());
        m_queued.pop_back();
        ++m_busy;
        lock.unlock();
        fill(folder);
        lock.lock();
        if (--m_busy == 0 && m_queued.empty())
            m_changed.notify_all();
    }
}

void MirrorWriter::fill(const Folder& folder)
{
    const std::string name(folder.item.encodedName());
    auto opened = createFolder(*folder.parent, name);
    if (!opened)
        return;
    writeContent(folder.item, std::make_shared<const Directory>(std::move(*opened)));
    // Last, because making the folder's elements changes its times.
    std::ignore = setTimes(*folder.parent, name, folder.item.status()); // logs its failure
}

void MirrorWriter::writeContent(const CatalogSnapshot::Item& tapeFolder,
                                const std::shared_ptr<const Directory>& mirror)
{
    std::size_t leaves = 0;
    std::vector<Folder> folders;
    for (const auto& item : tapeFolder.children()) {
        if (item.isStub())
            continue;
        if (!item.hasChildren())
            ++leaves;
        if (!canMirror(item))
            continue;
        const std::string name(item.encodedName());
        // A folder's element is made here, before this folder's times are set; what it holds is
        // made later, perhaps on another thread.
        const bool made = item.isDirectory() ? createFolder(*mirror, name).has_value()
                                             : createLeaf(item, *mirror);
        if (made && item.hasChildren())
            folders.push_back({item, mirror});
        else if (made)
            std::ignore = setTimes(*mirror, name, item.status()); // logs its failure
    }
    countLeaves(leaves);
    if (folders.empty())
        return;

    const std::scoped_lock lock(m_mutex);
    // The first folder goes on top.
    m_queued.insert(m_queued.end(), std::make_move_iterator(folders.rbegin()),
                    std::make_move_iterator(folders.rend()));
    m_changed.notify_all();
}

void MirrorWriter::countLeaves(std::size_t count)
{
    if (!m_onLeaf || count == 0)
        return;
    const std::scoped_lock lock(m_leafMutex);
    for (std::size_t leaf = 0; leaf < count; ++leaf)
        m_onLeaf();
}

} // namespace orvane::catalog
