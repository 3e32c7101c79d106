#pragma once

#include <QWidget>

namespace orvane {

class QVLOutlineView;
class QVLOutlineViewModel;

/// The left side of the transfer-log window: it joins the outline to its model, which outlives it.
class QVLOutlineViewController : public QWidget {
    Q_OBJECT

public:
    explicit QVLOutlineViewController(QVLOutlineViewModel& viewModel);

    /// Returns whether the key was the one that trashes the selection.
    bool commandModifierKeyPressed(const QKeyEvent& event);

private:
    void bindViewModel(QVLOutlineViewModel& viewModel);

    QVLOutlineView* m_outlineView;
};

} // namespace orvane
