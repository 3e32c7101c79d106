#include "tapekit/catalog/VersionCopy.h"

#include "platform/Files.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogHistory.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::catalog {
namespace {

/// Fewer than write a catalogue, and at a lower priority (run()): the copy may go on beside other
/// work, such as the next archive's, and on eight threads it took cores and the disk from it. The
/// folders that the re-index waits for are few, and it copies them itself.
constexpr unsigned kThreads = 4;
constexpr mode_t kFolderMode = 0755;
constexpr auto kRoot = ".";

SharedFolder share(Directory folder)
{
    return std::make_shared<const Directory>(std::move(folder));
}

/// The errors of a file system that makes no hard links at all.
bool meansNoLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV
           || error == EMLINK;
}

/// The folder's key, and those of the folders on the way to it, from the root down.
std::vector<std::string> keysOnTheWay(const std::string& relative)
{
    std::vector<std::string> keys{kRoot};
    if (relative == kRoot)
        return keys;
    std::string key;
    for (const std::string& name : pathComponents(relative)) {
        key = key.empty() ? name : joinPath(key, name);
        keys.push_back(key);
    }
    return keys;
}

} // namespace

std::shared_ptr<const void> VersionHolds::hold()
{
    {
        const std::scoped_lock lock(m_mutex);
        ++m_holds;
    }
    // Holds these alive too, so that a hold may outlive the catalogue that gave it.
    return {this, [self = shared_from_this()](const void*) { self->release(); }};
}

void VersionHolds::release()
{
    {
        const std::scoped_lock lock(m_mutex);
        --m_holds;
    }
    m_changed.notify_all();
}

void VersionHolds::waitWhileHeld(const std::stop_token& stop, const std::atomic<bool>& urgent)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, stop, [&] { return m_holds == 0 || urgent; });
}

void VersionHolds::wake()
{
    // Under the lock, so that a waiter cannot look at `urgent` and then miss this.
    const std::scoped_lock lock(m_mutex);
    m_changed.notify_all();
}

VersionCopy::VersionCopy(VersionPlace place, NoLinks noLinks, Ended ended,
                         std::shared_ptr<VersionHolds> holds)
    : m_place(std::move(place))
    , m_noLinks(std::move(noLinks))
    , m_onEnd(std::move(ended))
    , m_links(m_place.links)
    , m_holds(std::move(holds))
{}

Result<std::unique_ptr<VersionCopy>> VersionCopy::start(VersionPlace place, NoLinks noLinks,
                                                        Ended ended,
                                                        std::shared_ptr<VersionHolds> holds)
{
    const auto catalog = linkStatus(place.catalogPath);
    if (!catalog)
        return failure(catalog.error());
    auto from = Directory::open(place.catalogPath);
    auto to = from.and_then([&](const Directory&) {
        return createDirectories(parentPath(place.workPath)).and_then([&] {
            return Directory::open(parentPath(place.workPath));
        });
    });
    const std::string name = lastPathComponent(place.workPath);
    if (const int error = faultOf(place.faults, faults::Write::VersionStart, name);
        to && error != 0)
        return posixFailure(error, place.workPath);
    if (to && ::mkdirat(to->descriptor(), name.c_str(), kFolderMode) != 0)
        return posixFailure(errno, place.workPath);
    auto work = to.and_then([&](const Directory& parent) { return parent.openDirectory(name); });
    if (!work)
        return failure(work.error());

    std::unique_ptr<VersionCopy> copy(
        new VersionCopy(std::move(place), std::move(noLinks), std::move(ended), std::move(holds)));
    Folder root{.fromParent = share(*std::move(from)),
                .toParent = share(*std::move(work)),
                .name = kRoot,
                .status = *catalog};
    copy->m_folders.emplace(kRoot, std::move(root));
    copy->m_queue.push({kRoot});
    copy->m_job =
        BackgroundJob([raw = copy.get()](const std::stop_token& stop) { raw->run(stop); });
    return copy;
}

VersionCopy::~VersionCopy()
{
    m_job.requestStop();
    m_job.wait();
}

void VersionCopy::run(const std::stop_token& stop)
{
    m_queue.run(kThreads, [&](const std::string& key) {
        giveWayToOtherWork(); // for each thread, the helpers as they start
        take(key, stop);
    });
    {
        const std::scoped_lock lock(m_mutex);
        m_ended = true;
        m_changed.notify_all();
    }
    auto kept = keep();
    {
        const std::scoped_lock lock(m_mutex);
        m_result = kept;
        m_changed.notify_all();
    }
    m_outcome->end(kept);
    if (m_onEnd)
        m_onEnd();
}

/// Copies the folder unless a settle() took it first or the copy has failed.
void VersionCopy::take(const std::string& key, const std::stop_token& stop)
{
    if (m_holds)
        m_holds->waitWhileHeld(stop, m_urgent);
    if (stop.stop_requested())
        return fail(Error::posix(ECANCELED, m_place.catalogPath));
    Folder folder;
    {
        std::unique_lock lock(m_mutex);
        auto& found = m_folders.at(key);
        // One that a settle() copies on its own thread: the folders that it finds below join the
        // queue before this thread leaves it, which would otherwise end the copy without them.
        m_changed.wait(lock, [&] { return found.stage != Stage::Copying || m_error; });
        if (found.stage != Stage::Queued || m_error)
            return;
        found.stage = Stage::Copying;
        folder = found;
    }
    copy(key, folder, stop);
}

void VersionCopy::copy(const std::string& key, const Folder& folder, const std::stop_token& stop)
{
    auto from = folder.fromParent->openDirectory(folder.name).transform(share);
    auto to = from.and_then([&](const SharedFolder&) {
        return folder.toParent->openDirectory(folder.name).transform(share);
    });
    std::vector<std::string> folders;
    if (!to)
        fail(to.error());
    else if (auto listed = forEachEntry(
                 (*from)->descriptor(),
                 [&](const FolderEntry& entry) {
                     // A folder may hold a million entries.
                     if (stop.stop_requested())
                         return fail(Error::posix(ECANCELED, m_place.catalogPath));
                     copyEntry(*from, *to, key, std::string(entry.name), entry.type, folders);
                 });
             !listed)
        fail(listed.error());
    // Last, because making the folder's entries changes its times.
    else if (auto set = setTimes(*folder.toParent, folder.name, folder.status); !set)
        fail(set.error());

    if (!folders.empty())
        m_queue.push(folders);
    const std::scoped_lock lock(m_mutex);
    auto& copied = m_folders.at(key);
    copied.stage = Stage::Copied;
    copied.folders = std::move(folders);
    m_changed.notify_all();
}

void VersionCopy::copyEntry(const SharedFolder& from, const SharedFolder& to,
                            const std::string& key, const std::string& name, unsigned char type,
                            std::vector<std::string>& folders)
{
    if (type == DT_DIR || type == DT_UNKNOWN) {
        const auto status = from->status(name);
        if (!status)
            return fail(status.error());
        if (S_ISDIR(status->st_mode)) {
            if (const int error = faultOf(m_place.faults, faults::Write::VersionEntry, name);
                error != 0)
                return fail(Error::posix(error, name));
            if (::mkdirat(to->descriptor(), name.c_str(), kFolderMode) != 0)
                return fail(Error::posix(errno, name));
            const std::string below = key == kRoot ? name : joinPath(key, name);
            const std::scoped_lock lock(m_mutex);
            m_folders.emplace(
                below, Folder{.fromParent = from, .toParent = to, .name = name, .status = *status});
            folders.push_back(below);
            return;
        }
    }
    copyLeaf(*from, *to, name);
}

void VersionCopy::copyLeaf(const Directory& from, const Directory& to, const std::string& name)
{
    if (const int error = faultOf(m_place.faults, faults::Write::VersionEntry, name); error != 0)
        return fail(Error::posix(error, name));
    if (m_links) {
        if (::linkat(from.descriptor(), name.c_str(), to.descriptor(), name.c_str(), 0) == 0)
            return;
        if (!meansNoLinks(errno))
            return fail(Error::posix(errno, name));
        // Only the first copy to meet it says so.
        if (m_links.exchange(false) && m_noLinks)
            m_noLinks(Error::posix(errno, name));
    }
    const auto status = from.status(name);
    if (!status)
        return fail(status.error());
    auto made = S_ISLNK(status->st_mode) ? from.readLink(name).and_then(
                    [&](const std::string& target) { return to.createLink(name, target); })
                                         : to.createEmptyFile(name);
    made = made.and_then([&] { return setTimes(to, name, *status); });
    if (!made)
        fail(made.error());
}

Result<void> VersionCopy::settle(const std::string& path, bool whole)
{
    const auto relative = path == m_place.catalogPath ? std::optional<std::string>(kRoot)
                                                      : pathRelativeTo(path, m_place.catalogPath);
    if (!relative)
        return posixFailure(EINVAL, path);
    for (const std::string& key : keysOnTheWay(*relative)) {
        if (auto settled = settleOne(key); !settled)
            return settled;
    }
    if (!whole)
        return {};
    std::vector<std::string> below;
    {
        const std::scoped_lock lock(m_mutex);
        if (const auto found = m_folders.find(*relative == kRoot ? kRoot : *relative);
            found != m_folders.end())
            below = found->second.folders;
    }
    for (const std::string& key : below) {
        if (auto settled = settle(joinPath(m_place.catalogPath, key), true); !settled)
            return settled;
    }
    return {};
}

/// Copies a folder that waits in the queue here and now, or waits for the thread that copies it.
Result<void> VersionCopy::settleOne(const std::string& key)
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_error)
            return failure(*m_error);
        const auto found = m_folders.find(key);
        if (found == m_folders.end() || found->second.stage == Stage::Copied)
            return {};
        if (m_ended)
            return posixFailure(ECANCELED, joinPath(m_place.catalogPath, key));
        if (found->second.stage == Stage::Queued) {
            // The thread that takes it from the queue later finds it copied.
            found->second.stage = Stage::Copying;
            const Folder folder = found->second;
            lock.unlock();
            copy(key, folder, {});
            lock.lock();
            continue;
        }
        m_changed.wait(lock);
    }
}

/// Moves the whole copy into the history, or removes what there is of it.
Result<std::string> VersionCopy::keep()
{
    std::optional<Error> error;
    {
        const std::scoped_lock lock(m_mutex);
        error = m_error;
    }
    Result<std::string> kept =
        error ? Result<std::string>(failure(*error))
              : keepInHistory(m_place.workPath, m_place.catalogPath, m_place.stamp, m_place.faults);
    if (!kept) {
        logFailure("Error keeping the catalogue's earlier version", kept.error());
        if (const auto removed = removeRecursively(m_place.workPath); !removed)
            logFailure("Error removing an unfinished version", removed.error());
    }
    return kept;
}

Result<std::string> VersionCopy::wait() const
{
    m_urgent = true;
    if (m_holds)
        m_holds->wake();
    m_job.wait();
    const std::scoped_lock lock(m_mutex);
    return *m_result;
}

void VersionCopy::fail(const Error& error)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (!m_error)
            m_error = error;
        m_changed.notify_all();
    }
    m_outcome->fail(error);
}

} // namespace orvane::catalog
