#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include "platform/Directory.h"
#include "platform/Error.h"
#include "platform/FolderStack.h"
#include "platform/Queues.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogWrite.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace orvane::catalog {

using SharedFolder = std::shared_ptr<const Directory>;

/// Where a version is made, and what it is named after.
struct VersionPlace {
    std::string catalogPath;
    /// The folder it is made in, beside the tapes' folders and out of every history.
    std::string workPath;
    std::string historyPath;
    /// The catalogue's modification time as it was, which names the version.
    std::string stamp;
    /// Whether the catalogue's file system takes hard links.
    bool links = true;
    /// Those that its writes meet, if any.
    WriteFaults* faults = nullptr;
};

/// A version of a tape's catalogue in the making: a copy of the catalogue as it was before a write
/// changes it, made while the write and what follows it go on, and moved into the history under a
/// name of its own once it is whole. Its folders are its own; each file and link is a hard link to
/// the catalogue's, or, on a file system without them, a new one with the same times and target.
/// The writer has each folder copied before it changes it (settle()), and replaces elements rather
/// than change them, so that the version keeps them as they were.
///
/// Owned by the tape's TapeCatalog. The copy runs on a BackgroundJob, on several threads of its
/// own; any thread may settle and wait.
class VersionCopy {
public:
    /// Called once, from the copy, should the file system turn out to take no hard links.
    using NoLinks = std::function<void(const Error&)>;
    /// Called from the copy once the version is in the history or gone.
    using Ended = std::function<void()>;

    /// Starts the copy into `workPath`, which must not exist yet.
    static Result<std::unique_ptr<VersionCopy>> start(VersionPlace place, NoLinks noLinks,
                                                      Ended ended = {});
    ~VersionCopy();
    VersionCopy(const VersionCopy&) = delete;
    VersionCopy& operator=(const VersionCopy&) = delete;

    /// Returns once the folder at `path`, the catalogue or a folder below it, is copied with all
    /// its entries, and with `whole` all below it too; at once for a path that is no folder of the
    /// catalogue as it was. Fails when the copy has failed or been stopped.
    Result<void> settle(const std::string& path, bool whole);

    /// Waits for the version and gives its path in the history.
    Result<std::string> wait() const;
    /// How it ends, for those who are to hear of a failure.
    const std::shared_ptr<VersionOutcome>& outcome() const { return m_outcome; }
    bool isDone() const { return m_job.isDone(); }
    const std::string& workPath() const { return m_place.workPath; }

private:
    enum class Stage { Queued, Copying, Copied };
    /// A folder of the catalogue, by its path below the root ("." for the root itself).
    struct Folder {
        Stage stage = Stage::Queued;
        SharedFolder fromParent;
        SharedFolder toParent;
        std::string name;
        struct stat status {};
        std::vector<std::string> folders; ///< Those below it, once it is copied.
    };

    VersionCopy(VersionPlace place, NoLinks noLinks, Ended ended);
    void run(const std::stop_token& stop);
    void take(const std::string& key, const std::stop_token& stop);
    void copy(const std::string& key, const Folder& folder, const std::stop_token& stop);
    void copyEntry(const SharedFolder& from, const SharedFolder& to, const std::string& key,
                   const std::string& name, unsigned char type, std::vector<std::string>& folders);
    void copyLeaf(const Directory& from, const Directory& to, const std::string& name);
    Result<void> settleOne(const std::string& key);
    Result<std::string> keep();
    void fail(const Error& error);

    VersionPlace m_place;
    NoLinks m_noLinks;
    Ended m_onEnd;
    const std::shared_ptr<VersionOutcome> m_outcome = std::make_shared<VersionOutcome>();
    std::atomic<bool> m_links;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unordered_map<std::string, Folder> m_folders;
    std::optional<Error> m_error;
    bool m_ended = false;
    std::optional<Result<std::string>> m_result;
    FolderStack<std::string> m_queue;
    BackgroundJob m_job; // Last, so that it ends before the rest goes.
};

} // namespace orvane::catalog
