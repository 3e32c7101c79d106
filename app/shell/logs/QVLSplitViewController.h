#pragma once

#include <QStackedWidget>

namespace orvane {

class QVLOutlineViewController;
class QVLSplitViewModel;

/// The content of the transfer-log window: the outline beside the preview, or a word on why there
/// is none. The model outlives it.
class QVLSplitViewController : public QStackedWidget {
    Q_OBJECT

public:
    explicit QVLSplitViewController(QVLSplitViewModel& viewModel);

    QVLOutlineViewController& outlineViewController() const { return *m_outlineViewController; }

private:
    QWidget* makeLoadingView();
    QWidget* makeEmptyView();
    QWidget* makeSplitView();
    void refresh();

    QVLSplitViewModel& m_viewModel;
    QVLOutlineViewController* m_outlineViewController;
    QWidget* m_loadingView = makeLoadingView();
    QWidget* m_emptyView = makeEmptyView();
    QWidget* m_splitView = makeSplitView();
};

} // namespace orvane
