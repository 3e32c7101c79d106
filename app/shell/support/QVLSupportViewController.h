#pragma once

#include "app/base/QVIViewModelBasedViewController.h"
#include "app/shell/support/QVLSupportViewModel.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

class BusySpinner;

/// The form of a support request, and the alerts that tell how its send ended.
class QVLSupportViewController : public QVIViewModelBasedViewController<QVLSupportViewModel> {
    Q_OBJECT

public:
    explicit QVLSupportViewController(std::unique_ptr<QVLSupportViewModel> viewModel);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLayout* makeHeading();
    QLayout* makeForm();
    QLayout* makeButtonRow();
    void bindViewModel();
    void refresh();
    void showResult();
    void showOKAlert();
    void showErrorAlert();

    QLineEdit* m_nameTextField;
    QLineEdit* m_emailTextField;
    QPlainTextEdit* m_descriptionTextView;
    QPushButton* m_sendButton;
    BusySpinner* m_progressIndicator;
    QLabel* m_infoTextView;
};

} // namespace orvane
