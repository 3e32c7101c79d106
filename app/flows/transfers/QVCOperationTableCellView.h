#pragma once

#include <QWidget>

class QBoxLayout;
class QLabel;

namespace orvane {

class ElidedLabel;
class ImageButton;
class ImageView;
class QVIProgressIndicator;

/// The controls of a transfer's row, laid out and empty. Each has its member's name as its object
/// name.
class QVCOperationTableCellView : public QWidget {
    Q_OBJECT

public:
    QVCOperationTableCellView();

protected:
    void paintEvent(QPaintEvent* event) override;

    ImageView* const m_imageView;
    QLabel* const m_sourceTextField;
    QLabel* const m_destinationTextField;
    QLabel* const m_pathTextField;
    ElidedLabel* const m_subTextField;
    QLabel* const m_progressTextField;
    QVIProgressIndicator* const m_progressIndicator;
    ImageButton* const m_logButton;
    ImageButton* const m_cancelButton;

private:
    QBoxLayout* makeTitleLine();
    QBoxLayout* makeStateLine();
};

} // namespace orvane
