#include "app/shell/logs/QVLOutlineViewModel.h"

#include "app/shell/logs/QVIDirectoryMonitor.h"
#include "app/widgets/Keyboard.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Queues.h"

namespace orvane {

QVLOutlineViewModel::QVLOutlineViewModel(const std::string& folder)
{
    changeToDirectory(folder);
}

QVLOutlineViewModel::~QVLOutlineViewModel() = default;

const std::string& QVLOutlineViewModel::rootPath() const
{
    return m_directoryMonitor->path();
}

void QVLOutlineViewModel::changeToDirectory(const std::string& folder)
{
    // No read may still be using the monitor that is about to go.
    if (m_directoryMonitor)
        m_directoryReadQueue.sync([] {});

    m_directoryMonitor = std::make_unique<QVIDirectoryMonitor>(
        folder, [this](const std::string&, std::uint32_t) { sendSignalWithDirectoryContents(); });
    m_directoryMonitor->startMonitoring();
    sendSignalWithDirectoryContents();
}

void QVLOutlineViewModel::sendSignalWithDirectoryContents()
{
    if (m_isReadWaiting.exchange(true))
        return;
    const auto publish =
        bindToMain(this, [this](const Nodes& nodes) { emit updatedDirectoryContentSignal(nodes); });
    m_directoryReadQueue.async([this, publish] {
        m_isReadWaiting = false;
        publish(QVIOutlineViewNode::withItems(m_directoryMonitor->sortedContents()));
    });
}

void QVLOutlineViewModel::showFileInFileManager(const std::string& path)
{
    if (itemExists(path))
        desktop::reveal(path);
}

void QVLOutlineViewModel::moveFileToTrash(const std::string& path)
{
    if (!itemExists(path))
        return;
    runInBackground([path] {
        if (const auto trashed = desktop::moveToTrash(path); !trashed)
            systemLog(trashed.error().toString());
    });
}

bool QVLOutlineViewModel::commandModifierKeyPressed(const QKeyEvent& event, const Paths& selection)
{
    const bool isDeleteKey = event.key() == Qt::Key_Delete || event.key() == Qt::Key_Backspace;
    if (!isDeleteKey || !isCommandKeyMask(event))
        return false;
    for (const std::string& path : selection)
        moveFileToTrash(path);
    return true;
}

} // namespace orvane
