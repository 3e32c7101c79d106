#pragma once

#include <QPlainTextEdit>
#include <QTimer>

namespace orvane {

class QVLConsoleViewModel;

/// Shows the console's text as it grows. A reader in the last tenth follows the end; any other
/// stays with the lines being read. While hidden it does nothing. The model outlives it.
class QVLConsoleViewController : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit QVLConsoleViewController(QVLConsoleViewModel& viewModel);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void applyChanges();
    bool isFollowingTheEnd() const;
    void scrollToEnd();

    QVLConsoleViewModel& m_viewModel;
    QTimer m_refreshTimer;

    // The stretch of the model's text that the document holds.
    qint64 m_start = 0;
    qint64 m_end = 0;
};

} // namespace orvane
