#pragma once

#include "app/base/QVIViewModelBasedViewController.h"
#include "app/flows/transfers/QVCOperationTableCellView.h"
#include "app/flows/transfers/QVLTransferTableCellViewModel.h"

namespace orvane {

/// The row of one transfer, for as long as that is listed.
class QVLTransferTableCellView
    : public QVIViewModelBasedViewController<QVLTransferTableCellViewModel,
                                             QVCOperationTableCellView> {
    Q_OBJECT

public:
    explicit QVLTransferTableCellView(std::shared_ptr<QVLTransferController> controller);

private:
    void cancelPressed();
    void refreshState();
    void refreshProgress();
};

} // namespace orvane
