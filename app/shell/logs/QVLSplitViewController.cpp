#include "app/shell/logs/QVLSplitViewController.h"

#include "app/base/Labels.h"
#include "app/base/QVLLoadingView.h"
#include "app/shell/logs/QVLDetailViewController.h"
#include "app/shell/logs/QVLOutlineViewController.h"
#include "app/shell/logs/QVLSplitViewModel.h"

#include <QBoxLayout>
#include <QSplitter>

#include <algorithm>

namespace orvane {

namespace {

constexpr int kOutlineWidth = 470;
constexpr int kPreviewWidth = 670;
constexpr int kMinimumSideWidth = 180;

/// Gives the list of logs its width where the window has room for the preview beside it, and the
/// same share of a narrower window, so that the preview keeps its lines; until the user moves the
/// divider.
class LogSplitter : public QSplitter {
public:
    LogSplitter()
    {
        connect(this, &QSplitter::splitterMoved, this, [this] { m_isMoved = true; });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QSplitter::resizeEvent(event);
        const int room = width() - handleWidth();
        if (m_isMoved || count() != 2 || room <= 0)
            return;
        const int outline =
            std::min(kOutlineWidth, width() * kOutlineWidth / (kOutlineWidth + kPreviewWidth));
        setSizes({outline, room - outline});
    }

private:
    bool m_isMoved = false;
};

} // namespace

QVLSplitViewController::QVLSplitViewController(QVLSplitViewModel& viewModel)
    : m_viewModel(viewModel)
    , m_outlineViewController(new QVLOutlineViewController(viewModel.outlineViewModel()))
{
    for (QWidget* view : {m_loadingView, m_emptyView, m_splitView})
        addWidget(view);
    connect(&viewModel, &QVLSplitViewModel::populated, this, &QVLSplitViewController::refresh);
    refresh();
}

QWidget* QVLSplitViewController::makeLoadingView()
{
    auto* view = new QVLLoadingView;
    view->loadingLabel()->setText(tr("Loading Transfer Logs..."));
    return view;
}

QWidget* QVLSplitViewController::makeEmptyView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setSpacing(6);
    layout->addStretch();
    for (QLabel* label :
         {makeTitleLabel(tr("No Transfer Logs")),
          makeExplanationLabel(tr("Every archive and retrieve leaves its log here."))}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    layout->addStretch();
    return view;
}

QWidget* QVLSplitViewController::makeSplitView()
{
    auto* splitter = new LogSplitter;
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    splitter->addWidget(m_outlineViewController);
    splitter->addWidget(new QVLDetailViewController(m_viewModel.detailViewModel()));
    splitter->widget(0)->setMinimumWidth(kMinimumSideWidth);
    splitter->widget(1)->setMinimumWidth(kMinimumSideWidth);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

void QVLSplitViewController::refresh()
{
    if (!m_viewModel.hideLoadingView())
        setCurrentWidget(m_loadingView);
    else
        setCurrentWidget(m_viewModel.hasLogs() ? m_splitView : m_emptyView);
}

} // namespace orvane
