#pragma once

#include "platform/Error.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <sys/stat.h>

namespace orvane {

/// What one folder holds, read in one go: its entries in the file system's order.
struct FolderListing {
    std::vector<std::string> names;
    std::vector<std::string> plainNames; ///< Decoded, as decodedSiblingNames() makes them.
    std::vector<Result<struct stat>> statuses;
    std::vector<bool> hidden;
    /// Set when the folder could not be opened or listed; then it holds nothing.
    std::optional<Error> error;
};

/// Lists the folders below a root ahead of a walk, on threads of its own, so that a volume that
/// answers requests in parallel is read in parallel. Each listed folder's subfolders are queued,
/// the newest first, so that the threads go deep first as a walk does. The walk takes the
/// listings on its own thread, in its own order; a folder that no thread has begun it lists itself.
class FolderLister {
public:
    FolderLister(const std::string& rootPath, unsigned threadCount);
    ~FolderLister();
    FolderLister(const FolderLister&) = delete;
    FolderLister& operator=(const FolderLister&) = delete;

    /// The listing of a folder at or below the root, by the path that the walk built.
    FolderListing take(const std::string& path);

private:
    /// Lists one folder. Below the root, a link in its last component is not followed.
    FolderListing list(const std::string& path) const;
    /// Lists a folder that nobody else is listing, without the lock meanwhile, and queues its
    /// subfolders. Called, and returns, with the lock held.
    FolderListing listTaken(std::unique_lock<std::mutex>& lock, const std::string& path);
    void work(const std::stop_token& stop);
    /// Called with the lock held.
    void queueSubfolders(const std::string& path, const FolderListing& listing);

    const std::string m_rootPath;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::vector<std::string> m_queued; ///< A stack: the last one is next.
    std::unordered_set<std::string> m_running;
    std::unordered_map<std::string, FolderListing> m_done;
    std::vector<std::jthread> m_threads;
};

} // namespace orvane
