#pragma once

#include "app/flows/QVLFlowViewModel.h"
#include "app/flows/URLRequestQueue.h"

namespace orvane {

/// The retrieve tab: a tape and its files first, then the folder that they go to.
class QVLRetrieveFlowViewModel : public QVLFlowViewModel {
    Q_OBJECT

public:
    explicit QVLRetrieveFlowViewModel(QVTLTODriveManager& driveManager);

    void actionButtonPressed() override;
    QString actionButtonTitle() const override;

private:
    QString sourcesTip() const override;

    void retrieveWithURLSchemeActivity(const URLTransferRequest& request);
    /// Without a destination, it leads the user to the step that asks for one.
    void finalizeRetrieveForSourceFolder(const std::shared_ptr<QVLDriveFolder>& source,
                                         const std::shared_ptr<QVLFolder>& destination);

    URLRequestQueue m_urlRequests;
};

} // namespace orvane
