#include "app/flows/transfers/QVLTransfersViewController.h"

#include "app/base/Labels.h"
#include "app/drives/sheets/QVLSpanningWindowController.h"
#include "app/flows/transfers/QVLTransferTableCellView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace orvane {

QVLTransfersViewController::QVLTransfersViewController(QVLTransfersViewModel& viewModel)
    : QVLFlowContentViewController(viewModel)
    , m_tableView(new QScrollArea)
    , m_rowLayout(new QVBoxLayout(new QWidget))
    , m_emptyTransfersView(makeEmptyStateLabel(tr("No transfers"), "emptyTransfersView"))
{
    m_rowLayout->setContentsMargins({});
    m_rowLayout->setSpacing(0);
    // Rows keep the height they need, however much room is left below them.
    m_rowLayout->addStretch(1);

    m_tableView->setObjectName("tableView");
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    m_tableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableView->setWidgetResizable(true);
    m_tableView->setWidget(m_rowLayout->parentWidget());
    m_tableView->widget()->setAutoFillBackground(false);
    m_tableView->viewport()->setAutoFillBackground(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_tableView);
    layout->addWidget(m_emptyTransfersView);

    // A new row has its place only once it is laid out, which waits while this step is hidden.
    QScrollBar* scrollBar = m_tableView->verticalScrollBar();
    connect(scrollBar, &QScrollBar::rangeChanged, this, [this, scrollBar](int, int end) {
        if (m_scrollsToNewRow)
            scrollBar->setValue(end);
    });
    connect(scrollBar, &QScrollBar::actionTriggered, this, [this] { m_scrollsToNewRow = false; });

    connect(&viewModel, &QVLTransfersViewModel::updatedContent, this,
            &QVLTransfersViewController::refreshRows);
    connect(&viewModel, &QVLTransfersViewModel::removedContent, this,
            &QVLTransfersViewController::refreshRows);
    connect(&viewModel, &QVLTransfersViewModel::transferCompletedSpanningPart, this,
            &QVLTransfersViewController::openSpanningWindowWithInfo);
    connect(&viewModel, &QVLTransfersViewModel::spanningEnded, this, [this] {
        for (QVLTransferTableCellView* row : m_rows)
            row->viewModel().showSpanningOutcome();
    });
    refreshRows();
}

void QVLTransfersViewController::openSpanningWindowWithInfo(const SpanningInfo& info)
{
    using Window = QVLSpanningWindowController;
    auto* window = new Window(info, [this, info](const QVariantMap& command) {
        viewModel().performActionForCommandWithInfo(info, command);
    });
    connect(&viewModel(), &QVLTransfersViewModel::commandLineOutput, window,
            &Window::receivedEventFromDrive);
    connect(&viewModel(), &QVLTransfersViewModel::commandLineErrorOutput, window,
            &Window::receivedErrorFromDrive);
    connect(&viewModel(), &QVLTransfersViewModel::commandLineCompletedOutput, window,
            &Window::receivedCompletionFromDrive);

    window->beginSheet(this, [this, info](int code) {
        if (code == Window::kContinue)
            viewModel().continueSpanningTransferWithInfo(info);
        else
            viewModel().cancelSpanningTransfer(info);
    });
}

/// Transfers are only ever appended, and a row follows its own transfer.
void QVLTransfersViewController::refreshRows()
{
    removeRowsOfUnlistedTransfers();
    const auto& controllers = viewModel().transferControllers();
    while (m_rows.size() < std::ssize(controllers))
        appendRow(controllers[m_rows.size()]);

    m_tableView->setVisible(viewModel().containsContent());
    m_emptyTransfersView->setHidden(viewModel().containsContent());
}

void QVLTransfersViewController::removeRowsOfUnlistedTransfers()
{
    const auto& listed = viewModel().transferControllers();
    for (QVLTransferTableCellView* row : QList(m_rows)) {
        if (std::ranges::find(listed, row->viewModel().transferController()) != listed.end())
            continue;
        m_rows.removeOne(row);
        // Not on to the next row's cancel button.
        if (row->isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
        row->hide();
        row->deleteLater();
    }
}

void QVLTransfersViewController::appendRow(const std::shared_ptr<QVLTransferController>& controller)
{
    auto* row = new QVLTransferTableCellView(controller);
    connect(
        &row->viewModel(), &QVLTransferTableCellViewModel::removeRequested, this,
        [this, transfer = controller.get()] { viewModel().removeTransferController(transfer); });
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, row);
    m_rows << row;
    m_scrollsToNewRow = true;
}

} // namespace orvane
