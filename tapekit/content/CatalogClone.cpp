#include "tapekit/content/CatalogClone.h"

#include "platform/Directory.h"
#include "platform/Files.h"
#include "tapekit/content/CatalogElements.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace orvane::catalog {
namespace {

/// As many as write a catalogue: a local disk makes entries in different folders at once.
constexpr unsigned kThreads = 8;
constexpr mode_t kFolderMode = 0755;

using SharedFolder = std::shared_ptr<const Directory>;

class Cloner {
public:
    /// A folder whose element is made in the copy, to be filled.
    struct Folder {
        SharedFolder from;
        SharedFolder to;
        std::string name;
        struct stat status {};
    };

    Result<void> run(const Directory& from, const Directory& to)
    {
        // Both outlive the run, so the pointers do not own them.
        fill(SharedFolder(std::shared_ptr<void>(), &from),
             SharedFolder(std::shared_ptr<void>(), &to));
        if (!m_queued.empty()) {
            std::vector<std::jthread> helpers;
            for (unsigned count = 1; count < kThreads; ++count)
                helpers.emplace_back([this] { work(); });
            work();
        }
        if (m_error)
            return failure(*m_error);
        return {};
    }

private:
    void work()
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
            fillFolder(folder);
            lock.lock();
            if (--m_busy == 0 && m_queued.empty())
                m_changed.notify_all();
        }
    }

    void fillFolder(const Folder& folder)
    {
        auto from = folder.from->openDirectory(folder.name);
        auto to =
            from.and_then([&](const Directory&) { return folder.to->openDirectory(folder.name); });
        if (!to)
            return fail(to.error());
        fill(std::make_shared<const Directory>(std::move(*from)),
             std::make_shared<const Directory>(std::move(*to)));
        // Last, because making the folder's elements changes its times.
        if (const auto set = setTimes(*folder.to, folder.name, folder.status); !set)
            fail(set.error());
    }

    /// Makes the folder's elements in the copy, and queues the folders among them.
    void fill(const SharedFolder& from, const SharedFolder& to)
    {
        const auto names = from->entries();
        if (!names)
            return fail(names.error());
        std::vector<Folder> folders;
        for (const std::string& name : *names) {
            const auto status = from->status(name);
            if (!status) {
                fail(status.error());
                continue;
            }
            if (S_ISDIR(status->st_mode)) {
                if (::mkdirat(to->descriptor(), name.c_str(), kFolderMode) != 0)
                    fail(Error::posix(errno, name));
                else
                    folders.push_back({from, to, name, *status});
            } else if (::linkat(from->descriptor(), name.c_str(), to->descriptor(), name.c_str(), 0)
                       != 0) {
                fail(Error::posix(errno, name));
            }
        }
        if (folders.empty())
            return;
        const std::scoped_lock lock(m_mutex);
        m_queued.insert(m_queued.end(), std::make_move_iterator(folders.begin()),
                        std::make_move_iterator(folders.end()));
        m_changed.notify_all();
    }

    void fail(const Error& error)
    {
        const std::scoped_lock lock(m_errorMutex);
        if (!m_error)
            m_error = error;
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Folder> m_queued; ///< A stack, so that the threads go deep first.
    std::size_t m_busy = 0;
    std::mutex m_errorMutex;
    std::optional<Error> m_error;
};

} // namespace

Result<void> cloneCatalogFolder(const std::string& from, const std::string& to)
{
    const auto source = Directory::open(from);
    if (!source)
        return failure(source.error());
    if (::mkdir(to.c_str(), kFolderMode) != 0)
        return posixFailure(errno, to);
    const auto target = Directory::open(to);
    if (!target)
        return failure(target.error());
    return Cloner().run(*source, *target);
}

} // namespace orvane::catalog
