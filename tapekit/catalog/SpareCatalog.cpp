#include "tapekit/catalog/SpareCatalog.h"

#include "platform/Directory.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "tapekit/catalog/CatalogClone.h"
#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/FolderStack.h"
#include "tapekit/content/FolderEntries.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <unordered_map>

#include <dirent.h>
#include <time.h>
#include <unistd.h>

namespace orvane::catalog {
namespace {

using namespace std::chrono_literals;

/// Comparing, which an archive may wait for, waits on nothing but the processor, which lists.
unsigned processorThreads()
{
    return std::max(2U, std::thread::hardware_concurrency());
}

/// Removing an earlier spare is waited for by nobody, so it takes no more threads than a copy.
constexpr unsigned kRemovingThreads = 8;

SharedFolder share(Directory folder)
{
    return std::make_shared<const Directory>(std::move(folder));
}

enum class Making { Spare, Nothing };

constexpr auto kSpareFolderName = "catalog";
constexpr auto kDiscardedPrefix = "discarded ";

std::string workFolder(const std::string& catalogPath)
{
    return joinPath(historyPath(catalogPath), kSpareName);
}

/// Moves the spare out of the way at once, to be removed by removeDiscarded().
void discard(const std::string& catalogPath)
{
    const std::string spare = sparePath(catalogPath);
    if (!itemExists(spare))
        return;
    for (int number = 1;; ++number) {
        const auto moved = renameWithoutReplacing(
            spare, joinPath(workFolder(catalogPath), kDiscardedPrefix + std::to_string(number)));
        if (moved || !moved.error().isPosix(EEXIST)) {
            if (!moved)
                logFailure("Error setting the catalogue's spare aside", moved.error());
            return;
        }
    }
}

/// Empties folders on several threads, a folder at a time, and removes them last, the deepest
/// first. It stays on the folder's own file system, and stops between folders when asked to.
class Removal {
public:
    struct Folder {
        SharedFolder folder;
        std::string path;
    };

    explicit Removal(std::stop_token stop)
        : m_stop(std::move(stop))
    {}

    /// Whether all of the folder `name` in `parent`, at `path`, is gone. A link there is not
    /// followed.
    bool run(const Directory& parent, const std::string& name, const std::string& path)
    {
        const auto kind = parent.status(name);
        if (kind && !S_ISDIR(kind->st_mode))
            return ::unlinkat(parent.descriptor(), name.c_str(), 0) == 0;
        auto root = parent.openDirectory(name);
        struct stat status {};
        if (!root || ::fstat(root->descriptor(), &status) != 0)
            return !parent.status(name);
        m_device = status.st_dev;
        m_folders.push({{share(*std::move(root)), path}});
        m_folders.run(kRemovingThreads, [this](const Folder& folder) { empty(folder); });
        if (m_stop.stop_requested())
            return false;
        std::ranges::sort(m_emptied, std::ranges::greater{}, &std::string::size);
        for (const std::string& folder : m_emptied) {
            if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) {
                logFailure("Error removing the catalogue's spare", Error::posix(errno, folder));
                return false;
            }
        }
        return true;
    }

private:
    void empty(const Folder& folder)
    {
        if (m_stop.stop_requested())
            return;
        std::vector<Folder> folders;
        const int descriptor = folder.folder->descriptor();
        // A folder that cannot be listed keeps its entries, and its own removal says so.
        std::ignore = forEachEntry(descriptor, [&](const FolderEntry& entry) {
            const std::string name(entry.name);
            // Only a folder resists being unlinked; a link goes itself, never what it leads to.
            if (entry.type != DT_DIR && ::unlinkat(descriptor, name.c_str(), 0) == 0)
                return;
            auto below = folder.folder->openDirectory(name);
            struct stat status {};
            if (below && ::fstat(below->descriptor(), &status) == 0 && status.st_dev == m_device)
                folders.push_back({share(*std::move(below)), joinPath(folder.path, name)});
        });
        {
            const std::scoped_lock lock(m_mutex);
            m_emptied.push_back(folder.path);
        }
        if (!folders.empty())
            m_folders.push(std::move(folders));
    }

    std::stop_token m_stop;
    dev_t m_device = 0;
    FolderStack<Folder> m_folders;
    std::mutex m_mutex;
    std::vector<std::string> m_emptied;
};

/// Removes what earlier makings set aside. Whether all of it went.
bool removeDiscarded(const std::string& catalogPath, const std::stop_token& stop)
{
    const std::string work = workFolder(catalogPath);
    if (!isDirectory(work))
        return true;
    const auto folder = openFolder(work, Missing::Fail);
    const auto names = folder.and_then(&Directory::entries);
    if (!names)
        return false;
    return std::ranges::all_of(*names, [&](const std::string& name) {
        return name == kSpareFolderName || Removal(stop).run(*folder, name, joinPath(work, name));
    });
}

/// A folder's change time in the catalogue and in the spare, by its path below their roots.
struct FolderStamp {
    std::string path;
    timespec catalog;
    timespec spare;
};
using Stamps = std::vector<FolderStamp>;

timespec changeTime(const Directory& folder)
{
    struct stat status {};
    return ::fstat(folder.descriptor(), &status) == 0 ? status.st_ctim : timespec{-1, 0};
}

bool isSameTime(const timespec& one, const timespec& other)
{
    return one.tv_sec == other.tv_sec && one.tv_nsec == other.tv_nsec;
}

/// A folder's entries as the kernel lists them, their names in one piece of memory.
class Listing {
public:
    struct Entry {
        std::size_t nameStart;
        std::size_t nameLength;
        unsigned char type;
        ino64_t inode;
    };

    static Result<Listing> of(const Directory& folder)
    {
        Listing listing;
        auto listed = forEachEntry(folder.descriptor(), [&](const FolderEntry& entry) {
            listing.m_entries.push_back(
                {listing.m_names.size(), entry.name.size(), entry.type, entry.inode});
            listing.m_names.append(entry.name);
        });
        if (!listed)
            return failure(listed.error());
        for (Entry& entry : listing.m_entries) {
            if (entry.type != DT_UNKNOWN)
                continue;
            const auto status = folder.status(std::string(listing.name(entry)));
            if (!status)
                return failure(status.error());
            entry.type = IFTODT(status->st_mode);
        }
        return listing;
    }

    const std::vector<Entry>& entries() const { return m_entries; }
    std::string_view name(const Entry& entry) const
    {
        return std::string_view(m_names).substr(entry.nameStart, entry.nameLength);
    }

    /// Puts the entries in the order of their names.
    void sort()
    {
        std::ranges::sort(m_entries, {}, [this](const Entry& entry) { return name(entry); });
    }

private:
    std::vector<Entry> m_entries;
    std::string m_names;
};

/// Compares a catalogue with its spare, folder by folder on several threads, and stops at the
/// first difference.
class Comparison {
public:
    struct Pair {
        SharedFolder catalog;
        SharedFolder spare;
        std::string path = ".";
    };

    /// Whether they hold the same; `stamps`, when given, gets each folder's change times.
    bool run(Pair root, Stamps* stamps = nullptr)
    {
        m_stamps = stamps;
        m_pairs.push({std::move(root)});
        m_pairs.run(processorThreads(), [this](const Pair& pair) {
            if (!m_differs && !compare(pair))
                m_differs = true;
        });
        return !m_differs;
    }

private:
    bool compare(const Pair& pair)
    {
        if (m_stamps) {
            // Before the listing, so that a change made while it is read shows at the next look.
            FolderStamp stamp{pair.path, changeTime(*pair.catalog), changeTime(*pair.spare)};
            const std::scoped_lock lock(m_stampsMutex);
            m_stamps->push_back(std::move(stamp));
        }
        auto ours = Listing::of(*pair.catalog);
        auto spares = Listing::of(*pair.spare);
        if (!ours || !spares || ours->entries().size() != spares->entries().size())
            return false;
        // A file system that orders a folder by the names' hashes lists the same names in the
        // same order; one that does not is sorted first.
        if (!std::ranges::equal(
                ours->entries(), spares->entries(), {},
                [&](const auto& entry) { return ours->name(entry); },
                [&](const auto& entry) { return spares->name(entry); })) {
            ours->sort();
            spares->sort();
        }
        std::vector<Pair> folders;
        for (std::size_t index = 0; index < ours->entries().size(); ++index) {
            const auto& entry = ours->entries()[index];
            const auto& copy = spares->entries()[index];
            const std::string_view name = ours->name(entry);
            if (name != spares->name(copy) || entry.type != copy.type)
                return false;
            if (entry.type != DT_DIR) {
                if (entry.inode != copy.inode)
                    return false;
                continue;
            }
            auto folder = sameFolder(pair, std::string(name));
            if (!folder)
                return false;
            folder->path = pair.path == "." ? std::string(name) : joinPath(pair.path, name);
            folders.push_back(std::move(*folder));
        }
        if (!folders.empty())
            m_pairs.push(std::move(folders));
        return true;
    }

    /// The folder of that name in both, when both have its date.
    static std::optional<Pair> sameFolder(const Pair& pair, const std::string& name)
    {
        auto ours = pair.catalog->openDirectory(name);
        auto spares = pair.spare->openDirectory(name);
        if (!ours || !spares)
            return std::nullopt;
        const auto dated = [](const Directory& folder) {
            struct stat status {};
            return ::fstat(folder.descriptor(), &status) == 0 ? status.st_mtim.tv_sec : -1;
        };
        const auto date = dated(*ours);
        if (date < 0 || date != dated(*spares))
            return std::nullopt;
        return Pair{share(std::move(*ours)), share(std::move(*spares))};
    }

    FolderStack<Pair> m_pairs;
    std::atomic<bool> m_differs = false;
    Stamps* m_stamps = nullptr;
    std::mutex m_stampsMutex;
};

/// Whether every folder still has the change times that the comparison found: any change to what
/// a folder holds, or to its dates, gives it a later one.
bool isUnchanged(const Stamps& stamps, const Directory& catalog, const Directory& spare)
{
    return std::ranges::all_of(stamps, [&](const FolderStamp& stamp) {
        const auto ours = catalog.status(stamp.path);
        const auto spares = spare.status(stamp.path);
        return ours && spares && S_ISDIR(ours->st_mode) && S_ISDIR(spares->st_mode)
               && isSameTime(ours->st_ctim, stamp.catalog)
               && isSameTime(spares->st_ctim, stamp.spare);
    });
}

/// The system's clock steps in ticks, and a folder's change time with it: changes within one
/// tick leave the same time. A folder stamped no sooner than this after its last change shows
/// every later change by a later time.
constexpr auto kClockTick = 20ms;

/// Compares the spare, once made, with the catalogue, and stamps their folders for a quick look
/// later. Null when they differ, or when a folder changed too lately to tell by its times.
std::shared_ptr<const Stamps> stamp(const std::string& catalogPath, const std::stop_token& stop)
{
    std::this_thread::sleep_for(2 * kClockTick);
    auto ours = openFolder(catalogPath, Missing::Fail);
    auto spares = openFolder(sparePath(catalogPath), Missing::Fail);
    if (stop.stop_requested() || !ours || !spares)
        return nullptr;
    auto stamps = std::make_shared<Stamps>();
    if (!Comparison().run({share(*std::move(ours)), share(*std::move(spares))}, stamps.get()))
        return nullptr;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    const auto seconds = [](const timespec& time) {
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    };
    const bool settled = std::ranges::all_of(*stamps, [&](const FolderStamp& stamp) {
        return seconds(now) - std::max(seconds(stamp.catalog), seconds(stamp.spare)) > kClockTick;
    });
    return settled ? stamps : nullptr;
}

/// Makes the spare, or none, and gives its stamps. An earlier one is set aside at once and
/// removed first, and so is an unfinished one, on the next making if this one was stopped.
std::shared_ptr<const Stamps> make(const std::string& catalogPath, Making making,
                                   const std::stop_token& stop, std::atomic<bool>& copying)
{
    discard(catalogPath);
    if (!removeDiscarded(catalogPath, stop) || making == Making::Nothing)
        return nullptr;
    // A catalogue without a history has never had a version taken, and the first one makes it.
    const auto status = linkStatus(catalogPath);
    if (stop.stop_requested() || !status || !S_ISDIR(status->st_mode)
        || !isDirectory(historyPath(catalogPath)))
        return nullptr;
    copying = true;
    auto made = openFolder(catalogPath, Missing::Fail).and_then([&](Directory from) {
        return openFolder(sparePath(catalogPath), Missing::Create).and_then([&](Directory to) {
            CatalogClone clone;
            clone.add(share(std::move(from)), share(std::move(to)), ".", *status);
            return std::move(clone).run(stop);
        });
    });
    if (made)
        return stamp(catalogPath, stop);
    if (!made.error().isPosix(ECANCELED))
        logFailure("Error making the catalogue's spare", made.error());
    discard(catalogPath);
    return nullptr;
}

/// Makings of spares under way, or done and not yet looked at, by catalogue.
class Spares {
public:
    static Spares& shared()
    {
        static Spares spares;
        return spares;
    }

    void prepare(const std::string& catalogPath, Making making)
    {
        stop(catalogPath);
        std::stop_source stop;
        auto done = std::make_shared<std::promise<std::shared_ptr<const Stamps>>>();
        auto copying = std::make_shared<std::atomic<bool>>(false);
        {
            const std::scoped_lock lock(m_mutex);
            m_makings[catalogPath] = {stop, done->get_future().share(), copying};
        }
        runInBackground([catalogPath, making, token = stop.get_token(), done, copying] {
            done->set_value(make(catalogPath, making, token, *copying));
        });
    }

    /// Stops the making, if one is under way, and returns once it has stopped.
    void stop(const std::string& catalogPath)
    {
        Done done;
        {
            const std::scoped_lock lock(m_mutex);
            const auto found = m_makings.find(catalogPath);
            if (found == m_makings.end())
                return;
            done = found->second.done;
            found->second.stop.request_stop();
            m_makings.erase(found);
        }
        done.wait();
    }

    /// The stamps of the last making, null where it made no spare, once it is done. A making
    /// that is copying already is waited for, since what is left of it is less than a new copy;
    /// one that has yet to remove what went before is stopped, and gives nothing.
    std::optional<std::shared_ptr<const Stamps>> made(const std::string& catalogPath)
    {
        Done done;
        bool stopped = false;
        {
            const std::scoped_lock lock(m_mutex);
            const auto found = m_makings.find(catalogPath);
            if (found == m_makings.end())
                return nullptr;
            done = found->second.done;
            if (done.wait_for(0s) != std::future_status::ready && !*found->second.copying) {
                found->second.stop.request_stop();
                m_makings.erase(found);
                stopped = true;
            }
        }
        if (stopped) {
            done.wait();
            return std::nullopt;
        }
        return done.get();
    }

    void stopAll()
    {
        std::vector<Done> done;
        {
            const std::scoped_lock lock(m_mutex);
            for (auto& [path, making] : m_makings) {
                making.stop.request_stop();
                done.push_back(making.done);
            }
            m_makings.clear();
        }
        for (const auto& making : done)
            making.wait();
    }

private:
    using Done = std::shared_future<std::shared_ptr<const Stamps>>;
    struct Work {
        std::stop_source stop;
        Done done;
        std::shared_ptr<const std::atomic<bool>> copying;
    };

    std::mutex m_mutex;
    std::unordered_map<std::string, Work> m_makings;
};

} // namespace

std::string sparePath(const std::string& catalogPath)
{
    return joinPath(workFolder(catalogPath), kSpareFolderName);
}

void prepareSpare(const std::string& catalogPath)
{
    Spares::shared().prepare(catalogPath, Making::Spare);
}

void discardSpare(const std::string& catalogPath)
{
    Spares::shared().prepare(catalogPath, Making::Nothing);
}

void stopSpare(const std::string& catalogPath)
{
    Spares::shared().stop(catalogPath);
}

void stopSpares()
{
    Spares::shared().stopAll();
}

bool spareMatches(const std::string& catalogPath)
{
    const auto made = Spares::shared().made(catalogPath);
    if (!made)
        return false;
    const std::string spare = sparePath(catalogPath);
    if (!isDirectory(catalogPath) || !isDirectory(spare))
        return false;
    auto ours = openFolder(catalogPath, Missing::Fail);
    auto spares = openFolder(spare, Missing::Fail);
    if (!ours || !spares)
        return false;
    if (*made && isUnchanged(**made, *ours, *spares))
        return true;
    return Comparison().run({share(*std::move(ours)), share(*std::move(spares))});
}

} // namespace orvane::catalog
