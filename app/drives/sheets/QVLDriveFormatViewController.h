#pragma once

#include "app/drives/sheets/QVLDriveEventViewController.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace orvane {

class BusySpinner;
class ElidedLabel;
class QVLDriveFormatViewModel;

/// Asks for a tape's name and serial, and shows the format tool's progress. It reads the model's
/// entries each time it appears.
class QVLDriveFormatViewController : public QVLDriveEventViewController {
    Q_OBJECT

public:
    explicit QVLDriveFormatViewController(QVLDriveFormatViewModel& viewModel);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void makeForm();
    void bindViewModel();
    void tapeBarcodeEdited(const QString& text);
    void toggleEvent(bool isActive);
    void refreshControls();
    void refreshContentWarning();
    void refreshDefaultButton();

    QVLDriveFormatViewModel& m_viewModel;
    QLabel* m_contentWarningTextField;
    QLineEdit* m_tapeNameTextField;
    QLineEdit* m_tapeBarcodeTextField;
    QCheckBox* m_formatTypeCheckBox;
    QCheckBox* m_compressionCheckBox;
    BusySpinner* m_progressIndicator;
    ElidedLabel* m_progressTextField;
    bool m_isActive = false;
};

} // namespace orvane
