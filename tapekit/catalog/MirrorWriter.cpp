#include "tapekit/catalog/MirrorWriter.h"

#include <algorithm>

namespace orvane::catalog {

MirrorWriter::MirrorWriter(std::function<void()> onLeaf, unsigned threadCount, LackCollector& lacks,
                           Taken taken, WriteFaults* faults)
    : m_lacks(lacks)
    , m_faults(faults)
    , m_taken(taken)
    , m_onLeaf(std::move(onLeaf))
    , m_threadCount(std::max(threadCount, 1U))
{}

void MirrorWriter::write(const CatalogSnapshot& tape, const Directory& mirror)
{
    m_tape = &tape;
    // The caller's folder outlives the write, so the pointer does not own it.
    writeContent(tape.root(), std::shared_ptr<const Directory>(std::shared_ptr<void>(), &mirror));
    if (!m_folders.empty())
        m_folders.run(m_threadCount, [this](const Folder& folder) { fill(folder); });
}

void MirrorWriter::fill(const Folder& folder)
{
    const std::string name(folder.item.encodedName());
    auto opened = folder.parent->openDirectory(name);
    if (!opened)
        return lack(folder.item, opened.error());
    writeContent(folder.item, std::make_shared<const Directory>(std::move(*opened)));
    // Last, because making the folder's elements changes its times.
    if (auto set = setTimes(*folder.parent, name, folder.item.status()); !set)
        m_lacks.add(elementPath(folder.item, m_tape->root()), set.error());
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
        if (auto why = whyNotMirrored(item)) {
            lack(item, *std::move(why));
            continue;
        }
        const std::string name(item.encodedName());
        // A folder's element is made here, before this folder's times are set; what it holds is
        // made later, perhaps on another thread.
        auto made =
            item.isDirectory()
                ? createFolder(*mirror, name, m_faults, m_taken).transform([](const Directory&) {})
                : createLeaf(item, *mirror, m_faults, m_taken);
        if (made && item.hasChildren())
            folders.push_back({item, mirror});
        else if (made)
            made = setTimes(*mirror, name, item.status());
        if (!made)
            lack(item, made.error());
    }
    countLeaves(leaves);
    if (folders.empty())
        return;

    // The first folder goes on top.
    std::ranges::reverse(folders);
    m_folders.push(std::move(folders));
}

void MirrorWriter::lack(const CatalogSnapshot::Item& item, Error error)
{
    m_lacks.add(elementPath(item, m_tape->root()), std::move(error), itemsIn(item));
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
