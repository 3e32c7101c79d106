#pragma once

#include "app/flows/QVLFlowViewModel.h"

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
};

} // namespace orvane
