#include "tapekit/content/FolderLister.h"

#include "platform/Directory.h"
#include "platform/Paths.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/LTFSEncoding.h"

#include <algorithm>

namespace orvane {

FolderLister::FolderLister(const std::string& rootPath, unsigned threadCount)
    : m_rootPath(rootPath)
    , m_queued{rootPath}
{
    for (unsigned count = 0; count < threadCount; ++count)
        m_threads.emplace_back([this](const std::stop_token& stop) { work(stop); });
}

FolderLister::~FolderLister()
{
    for (auto& thread : m_threads)
        thread.request_stop();
    m_changed.notify_all();
    m_threads.clear();
}

FolderListing FolderLister::take(const std::string& path)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (const auto done = m_done.find(path); done != m_done.end()) {
            FolderListing listing = std::move(done->second);
            m_done.erase(done);
            return listing;
        }
        if (!m_running.contains(path))
            break;
        m_changed.wait(lock);
    }

    // Nobody has begun it: waiting would be slower than doing it.
    // It is most likely near the top.
    if (const auto queued = std::find(m_queued.rbegin(), m_queued.rend(), path);
        queued != m_queued.rend())
        m_queued.erase(std::next(queued).base());
    FolderListing listing = listTaken(lock, path);
    m_changed.notify_all();
    return listing;
}

FolderListing FolderLister::listTaken(std::unique_lock<std::mutex>& lock, const std::string& path)
{
    m_running.insert(path);
    lock.unlock();
    FolderListing listing = list(path);
    lock.lock();
    queueSubfolders(path, listing);
    m_running.erase(path);
    return listing;
}

FolderListing FolderLister::list(const std::string& path) const
{
    FolderListing listing;
    const auto folder =
        path == m_rootPath
            ? Directory::open(path)
            : Directory::open(parentPath(path)).and_then([&](const Directory& parent) {
                  return parent.openDirectory(lastPathComponent(path));
              });
    auto names = folder.and_then(&Directory::entries);
    if (!names) {
        listing.error = names.error();
        return listing;
    }
    const bool hasList = std::ranges::find(*names, kHiddenListName) != names->end();
    const auto hidden = hasList ? HiddenNames(*folder) : HiddenNames();
    listing.plainNames = decodedSiblingNames(*names);
    listing.statuses.reserve(names->size());
    listing.hidden.reserve(names->size());
    for (const std::string& name : *names) {
        listing.statuses.push_back(folder->status(name));
        listing.hidden.push_back(hidden.hides(name));
    }
    listing.names = std::move(*names);
    return listing;
}

void FolderLister::work(const std::stop_token& stop)
{
    std::unique_lock lock(m_mutex);
    // A stop leaves what is queued: the walk has ended, or given up.
    while (m_changed.wait(lock, stop, [this] { return !m_queued.empty(); })
           && !stop.stop_requested()) {
        const std::string path = std::move(m_queued.back());
        m_queued.pop_back();
        m_done.emplace(path, listTaken(lock, path));
        m_changed.notify_all();
    }
}

void FolderLister::queueSubfolders(const std::string& path, const FolderListing& listing)
{
    // The first subfolder goes on top, for the walk takes it first.
    for (std::size_t index = listing.names.size(); index-- > 0;) {
        const auto& status = listing.statuses[index];
        if (status && S_ISDIR(status->st_mode))
            m_queued.push_back(joinPath(path, listing.names[index]));
    }
}

} // namespace orvane
