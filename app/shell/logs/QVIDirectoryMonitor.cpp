#include "app/shell/logs/QVIDirectoryMonitor.h"

#include "platform/Files.h"
#include "platform/NumericOrder.h"
#include "platform/Paths.h"
#include "platform/Queues.h"

#include <algorithm>
#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

namespace orvane {

namespace {

constexpr auto kLatency = 500ms;
constexpr std::uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_MOVE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t kFolderEvents = IN_ISDIR | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW;

bool sortsBefore(const FileSystemItem& left, const FileSystemItem& right)
{
    const auto order = compareNumerically(left.relativePath(), right.relativePath());
    return std::is_eq(order) ? left.relativePath() < right.relativePath() : std::is_lt(order);
}

std::vector<std::string> foldersAtAndBelow(const std::string& root)
{
    namespace fs = std::filesystem;
    std::vector<std::string> folders{root};
    std::error_code error;
    std::error_code ignored;
    fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied,
                                           error);
    for (; entry != fs::end(entry); entry.increment(error)) {
        if (!entry->is_symlink(ignored) && entry->is_directory(ignored))
            folders.push_back(entry->path());
    }
    return folders;
}

} // namespace

QVIDirectoryMonitor::QVIDirectoryMonitor(std::string path, EventBlock block)
    : m_fileSystemItem(FileSystemItem::rootItemWithPath(std::move(path)))
    , m_block(std::move(block))
{}

void QVIDirectoryMonitor::startMonitoring()
{
    if (m_events)
        return;
    m_events = FileDescriptor(inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    if (!m_events)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_events.get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    watchAllFolders();
}

void QVIDirectoryMonitor::stopMonitoring()
{
    m_batch.reset();
    m_notifier.reset();
    m_events = {};
    m_foldersByWatch.clear();
}

std::vector<FileSystemItem> QVIDirectoryMonitor::sortedContents() const
{
    auto items = contents();
    std::ranges::sort(items, sortsBefore);
    return items;
}

void QVIDirectoryMonitor::watchAllFolders()
{
    qvl_createIntermediateDirectories(path());

    auto obsolete = std::exchange(m_foldersByWatch, {});
    for (const std::string& folder : foldersAtAndBelow(path())) {
        const int watch = inotify_add_watch(m_events.get(), folder.c_str(), kWatchedEvents);
        if (watch < 0)
            continue;
        m_foldersByWatch[watch] = folder;
        obsolete.erase(watch);
    }
    for (const auto& [watch, folder] : obsolete)
        inotify_rm_watch(m_events.get(), watch);
}

void QVIDirectoryMonitor::readEvents()
{
    alignas(inotify_event) char buffer[16 * 1024];
    const ssize_t length = ::read(m_events.get(), buffer, sizeof buffer);
    for (ssize_t offset = 0; offset < length;) {
        const auto& event = *reinterpret_cast<const inotify_event*>(buffer + offset);
        offset += static_cast<ssize_t>(sizeof event + event.len);

        if (const auto folder = m_foldersByWatch.find(event.wd); folder != m_foldersByWatch.end())
            addToBatch(joinPath(folder->second, event.len > 0 ? event.name : ""), event.mask);
        else if (event.mask & IN_Q_OVERFLOW)
            addToBatch(path(), event.mask);
    }
}

void QVIDirectoryMonitor::addToBatch(std::string path, std::uint32_t flags)
{
    if (!m_batch)
        m_batch = Batch{.delivery = runOnMainAfter(kLatency, [this] { deliverBatch(); })};
    m_batch->lastPath = std::move(path);
    m_batch->lastFlags = flags;
    m_batch->changesFolders |= (flags & kFolderEvents) != 0;
}

void QVIDirectoryMonitor::deliverBatch()
{
    const Batch batch = *std::exchange(m_batch, std::nullopt);
    // Before the block reads, so that nothing can happen in a new folder unseen.
    if (batch.changesFolders)
        watchAllFolders();
    m_block(batch.lastPath, batch.lastFlags);
}

} // namespace orvane
