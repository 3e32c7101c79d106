#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace orvane {

class QVLDetailViewModel;

/// The right side of the transfer-log window: the log as unwrapped, fixed-width text, since its
/// columns are padded with blanks. The model outlives it.
class QVLDetailViewController : public QWidget {
    Q_OBJECT

public:
    explicit QVLDetailViewController(QVLDetailViewModel& viewModel);

private:
    void showText(const QString& text, bool keepsPlace);
    void appendText(const QString& text);
    void readOnNearTheEnd();

    QVLDetailViewModel& m_viewModel;
    QPlainTextEdit* m_previewView;
};

} // namespace orvane
