#pragma once

#include <QWidget>

namespace orvane {

/// Outlines a frameless list or text view while the keyboard has put the focus on it. The view
/// owns it.
class FocusOutline : public QWidget {
public:
    static void addTo(QWidget* view);

private:
    explicit FocusOutline(QWidget* view);

    bool eventFilter(QObject* view, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvane
