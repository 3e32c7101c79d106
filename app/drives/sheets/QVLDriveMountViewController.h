#pragma once

#include "app/drives/sheets/QVLDriveEventViewController.h"

class QProgressBar;

namespace orvane {

class QVLDriveMountViewModel;

/// The next-tape window's main view. While the drive works, a bar takes the description's place.
class QVLDriveMountViewController : public QVLDriveEventViewController {
    Q_OBJECT

public:
    explicit QVLDriveMountViewController(QVLDriveMountViewModel& viewModel);

    QSize sizeHint() const override;

    /// Asks whether to stop, also while the second button is Eject.
    void cancel() override;

protected:
    void secondButtonAction() override;

private:
    void refreshProgress();

    QVLDriveMountViewModel& m_viewModel;
    QProgressBar* m_progressBar;
};

} // namespace orvane
