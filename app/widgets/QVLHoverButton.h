#pragma once

#include <QPushButton>

namespace orvane {

/// A push button that shows the pointing hand while the mouse is over it.
class QVLHoverButton : public QPushButton {
    Q_OBJECT
public:
    explicit QVLHoverButton(QWidget* parent = nullptr);
    explicit QVLHoverButton(const QString& title, QWidget* parent = nullptr);
};

} // namespace orvane
