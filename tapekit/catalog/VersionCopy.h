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
#include <stop_token>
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

/// Holds back the copying of every version of one catalogue, those in the making and those to come,
/// while the work that follows a write goes on: that work syncs what it writes, and a sync waits
/// for the file system's journal to take whatever was changed before it, which beside a version of
/// a full tape is a million links. The folders that a writer settles are copied all the same.
class VersionHolds : public std::enable_shared_from_this<VersionHolds> {
public:
    /// Holds the copies until the last copy of what it gives is gone.
    std::shared_ptr<const void> hold();
    /// Returns once nothing holds the copies, `urgent` is set or `stop` is requested.
    void waitWhileHeld(const std::stop_token& stop, const std::atomic<bool>& urgent);
    /// Has those that wait look at their `urgent` again.
    void wake();

private:
    void release();

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    int m_holds = 0;
};

/// A version of a tape's catalogue in the making: a copy of the catalogue as it was before a write
/// changes it, made while the write and what follows it go on, and moved into the history under a
/// name of its own once it is whole. Its folders are its own; each file and link is a hard link to
/// the catalogue's, or, on a file system without them, a new one with the same times and target.
/// The writer has each folder copied before it changes it (settle()), and replaces elements rather
/// than change them, so that the version keeps them as they were.
///
/// Owned by the tape's TapeCatalog. The copy runs on a BackgroundJob, on several threads of its
/// own, and a folder that a writer settles before they reach it is copied on the writer's thread;
/// any thread may settle and wait.
class VersionCopy {
public:
    /// Called once, from the copy, should the file system turn out to take no hard links.
    using NoLinks = std::function<void(const Error&)>;
    /// Called from the copy once the version is in the history or gone.
    using Ended = std::function<void()>;

    /// Starts the copy into `workPath`, which must not exist yet. While `holds` hold it, the
    /// folders that no settle() asks for wait, until someone waits for the version.
    static Result<std::unique_ptr<VersionCopy>>
    start(VersionPlace place, NoLinks noLinks, Ended ended = {},
          std::shared_ptr<VersionHolds> holds = nullptr);
    ~VersionCopy();
    VersionCopy(const VersionCopy&) = delete;
    VersionCopy& operator=(const VersionCopy&) = delete;

    /// Returns once the folder at `path`, the catalogue or a folder below it, is copied with all
    /// its entries, and with `whole` all below it too; at once for a path that is no folder of the
    /// catalogue as it was. A folder that no thread has begun is copied on the caller's, also
    /// while the rest is held. Fails when the copy has failed or been stopped.
    Result<void> settle(const std::string& path, bool whole);

    /// Waits for the version, which is no longer held, and gives its path in the history.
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

    VersionCopy(VersionPlace place, NoLinks noLinks, Ended ended,
                std::shared_ptr<VersionHolds> holds);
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
    std::shared_ptr<VersionHolds> m_holds;
    /// Set by wait(): the copy goes on whatever holds it.
    mutable std::atomic<bool> m_urgent = false;
    BackgroundJob m_job; // Last, so that it ends before the rest goes.
};

} // namespace orvane::catalog
