#include "tapekit/catalog/CatalogClone.h"

#include "tapekit/catalog/CatalogElements.h"
#include "tapekit/catalog/FolderStack.h"
#include "tapekit/content/FolderEntries.h"

#include <mutex>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::catalog {
namespace {

/// As many as write a catalogue: a local disk makes entries in different folders at once.
constexpr unsigned kThreads = 8;
constexpr mode_t kFolderMode = 0755;

using Folder = CatalogClone::Folder;

class Cloner {
public:
    Cloner(std::vector<Folder> folders, std::stop_token stop)
        : m_stop(std::move(stop))
    {
        m_folders.push(std::move(folders));
    }

    Result<void> run()
    {
        m_folders.run(kThreads, [this](const Folder& folder) { fillFolder(folder); });
        if (m_error)
            return failure(*m_error);
        return {};
    }

private:
    void fillFolder(const Folder& folder)
    {
        if (m_stop.stop_requested())
            return fail(Error::posix(ECANCELED, folder.name));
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

    /// Makes the folder's elements in the copy, and queues the folders among them. The kernel's
    /// listing says the kind of each entry, so that only folders need their status read.
    void fill(const SharedFolder& from, const SharedFolder& to)
    {
        std::vector<Folder> folders;
        const auto listed = forEachEntry(from->descriptor(), [&](const FolderEntry& entry) {
            linkOrQueue(from, to, std::string(entry.name), entry.type, folders);
        });
        if (!listed)
            fail(listed.error());
        if (!folders.empty())
            m_folders.push(std::move(folders));
    }

    void linkOrQueue(const SharedFolder& from, const SharedFolder& to, std::string name,
                     unsigned char type, std::vector<Folder>& folders)
    {
        if (type == DT_DIR || type == DT_UNKNOWN) {
            const auto status = from->status(name);
            if (!status)
                return fail(status.error());
            if (S_ISDIR(status->st_mode)) {
                if (::mkdirat(to->descriptor(), name.c_str(), kFolderMode) != 0)
                    return fail(Error::posix(errno, name));
                folders.push_back({from, to, std::move(name), *status});
                return;
            }
        }
        if (::linkat(from->descriptor(), name.c_str(), to->descriptor(), name.c_str(), 0) != 0)
            fail(Error::posix(errno, name));
    }

    void fail(const Error& error)
    {
        const std::scoped_lock lock(m_errorMutex);
        if (!m_error)
            m_error = error;
    }

    std::stop_token m_stop;
    FolderStack<Folder> m_folders;
    std::mutex m_errorMutex;
    std::optional<Error> m_error;
};

} // namespace

void CatalogClone::add(SharedFolder from, SharedFolder to, std::string name,
                       const struct stat& status)
{
    m_folders.push_back({std::move(from), std::move(to), std::move(name), status});
}

Result<void> CatalogClone::run(const std::stop_token& stop) &&
{
    if (m_folders.empty())
        return {};
    return Cloner(std::move(m_folders), stop).run();
}

} // namespace orvane::catalog
