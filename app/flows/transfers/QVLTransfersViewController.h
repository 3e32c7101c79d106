#pragma once

#include "app/base/QVLFlowContentViewController.h"
#include "app/flows/transfers/QVLTransfersViewModel.h"

class QBoxLayout;
class QScrollArea;

namespace orvane {

class QVLTransferTableCellView;

/// The view of a flow's transfers: a row for each, or a line that says that there are none. It
/// also opens the next-tape window when an archive asks for one.
class QVLTransfersViewController : public QVLFlowContentViewController<QVLTransfersViewModel> {
    Q_OBJECT

public:
    explicit QVLTransfersViewController(QVLTransfersViewModel& viewModel);

private:
    void openSpanningWindowWithInfo(const SpanningInfo& info);
    void refreshRows();
    void removeRowsOfUnlistedTransfers();
    void appendRow(const std::shared_ptr<QVLTransferController>& controller);

    QScrollArea* m_tableView;
    QBoxLayout* m_rowLayout;
    QWidget* m_emptyTransfersView;
    QList<QVLTransferTableCellView*> m_rows;
    bool m_scrollsToNewRow = false;
};

} // namespace orvane
