#pragma once

#include "app/shell/logs/QVIOutlineViewNode.h"
#include "platform/SerialQueue.h"

#include <QObject>

#include <atomic>

class QKeyEvent;

namespace orvane {

class QVIDirectoryMonitor;

/// A folder of logs as outline nodes, read again on every change. The split model owns it, on the
/// main thread; the disk is read on a queue of its own.
class QVLOutlineViewModel : public QObject {
    Q_OBJECT

public:
    using Nodes = std::vector<QVIOutlineViewNode>;
    using Paths = std::vector<std::string>;

    explicit QVLOutlineViewModel(const std::string& folder);
    ~QVLOutlineViewModel() override;

    const std::string& rootPath() const;
    void changeToDirectory(const std::string& folder);

    /// Requests that come while a read is still waiting share that read.
    void sendSignalWithDirectoryContents();
    void selectionChanged(const Paths& selection)
    {
        emit updatedDirectorySelectionSignal(selection);
    }

    // These work in the background, and do nothing for an item that is gone.
    static void showFileInFileManager(const std::string& path);
    static void moveFileToTrash(const std::string& path);

    /// Ctrl+Delete and Ctrl+Backspace trash the selection. Returns whether the key was one of them.
    static bool commandModifierKeyPressed(const QKeyEvent& event, const Paths& selection);

signals:
    void updatedDirectoryContentSignal(const orvane::QVLOutlineViewModel::Nodes& nodes);
    void updatedDirectorySelectionSignal(const orvane::QVLOutlineViewModel::Paths& paths);

private:
    std::unique_ptr<QVIDirectoryMonitor> m_directoryMonitor;
    std::atomic<bool> m_isReadWaiting = false;
    SerialQueue m_directoryReadQueue{"com.morrowgate.orvane.directoryRead"};
};

} // namespace orvane
