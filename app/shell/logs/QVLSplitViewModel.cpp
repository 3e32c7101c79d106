#include "app/shell/logs/QVLSplitViewModel.h"

#include "engine/logs/QVLLogInfo.h"

namespace orvane {

QVLSplitViewModel::QVLSplitViewModel()
    : m_outlineViewModel(QVLLogInfo::transferLogsFolder())
{
    connect(&m_outlineViewModel, &QVLOutlineViewModel::updatedDirectoryContentSignal, this,
            [this](const QVLOutlineViewModel::Nodes& nodes) {
                m_hideLoadingView = true;
                m_hasLogs = !nodes.empty();
                emit populated();
            });
    connect(&m_outlineViewModel, &QVLOutlineViewModel::updatedDirectorySelectionSignal, this,
            [this](const QVLOutlineViewModel::Paths& paths) {
                if (!paths.empty())
                    m_detailViewModel.setContentsForPath(paths.back());
            });
}

} // namespace orvane
