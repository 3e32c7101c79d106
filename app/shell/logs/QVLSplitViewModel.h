#pragma once

#include "app/shell/logs/QVLDetailViewModel.h"
#include "app/shell/logs/QVLOutlineViewModel.h"

namespace orvane {

/// The state of the transfer-log window: the outline of the logs, and the preview that follows its
/// selection. The window owns it, on the main thread.
class QVLSplitViewModel : public QObject {
    Q_OBJECT

public:
    QVLSplitViewModel();

    QVLOutlineViewModel& outlineViewModel() { return m_outlineViewModel; }
    QVLDetailViewModel& detailViewModel() { return m_detailViewModel; }

    /// True once the folder has been read.
    bool hideLoadingView() const { return m_hideLoadingView; }
    bool hasLogs() const { return m_hasLogs; }

signals:
    void populated();

private:
    QVLOutlineViewModel m_outlineViewModel;
    QVLDetailViewModel m_detailViewModel;
    bool m_hideLoadingView = false;
    bool m_hasLogs = false;
};

} // namespace orvane
