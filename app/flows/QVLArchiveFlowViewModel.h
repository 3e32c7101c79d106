#pragma once

#include "app/flows/QVLFlowViewModel.h"
#include "app/flows/URLRequestQueue.h"

namespace orvane {

/// The archive tab: folders first, then the tapes that each of them goes to.
class QVLArchiveFlowViewModel : public QVLFlowViewModel {
    Q_OBJECT

public:
    explicit QVLArchiveFlowViewModel(QVTLTODriveManager& driveManager);

    void actionButtonPressed() override;
    QString actionButtonTitle() const override;

private:
    QString sourcesTip() const override;

    void archiveWithURLSchemeActivity(const URLTransferRequest& request);

    URLRequestQueue m_urlRequests;
};

} // namespace orvane
