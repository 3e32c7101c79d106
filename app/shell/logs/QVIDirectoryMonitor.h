#pragma once

#include "app/shell/logs/FileSystemItem.h"
#include "platform/Clock.h"
#include "platform/FileDescriptor.h"

#include <QSocketNotifier>

#include <map>

namespace orvane {

/// Watches a folder and everything below it, and reports changes in batches of half a second. It
/// lives on the main thread, where the block runs; any thread may list the contents.
class QVIDirectoryMonitor {
public:
    /// Receives the path and the inotify mask of a batch's last event.
    using EventBlock = std::function<void(const std::string& path, std::uint32_t flags)>;

    QVIDirectoryMonitor(std::string path, EventBlock block);

    const std::string& path() const { return m_fileSystemItem.fullPath(); }

    /// Only what exists can be watched, so the folder is created whenever it is missing.
    void startMonitoring();
    void stopMonitoring();

    std::vector<FileSystemItem> contents() const { return m_fileSystemItem.children(); }
    /// By name: runs of digits by their value, everything else by its bytes.
    std::vector<FileSystemItem> sortedContents() const;

private:
    struct Batch {
        std::string lastPath;
        std::uint32_t lastFlags = 0;
        bool changesFolders = false;
        DelayedWork delivery;
    };

    void watchAllFolders();
    void readEvents();
    void addToBatch(std::string path, std::uint32_t flags);
    void deliverBatch();

    const FileSystemItem m_fileSystemItem;
    const EventBlock m_block;
    FileDescriptor m_events;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::map<int, std::string> m_foldersByWatch;
    std::optional<Batch> m_batch;
};

} // namespace orvane
