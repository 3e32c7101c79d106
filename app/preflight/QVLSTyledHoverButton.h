#pragma once

#include "app/widgets/QVLHoverButton.h"

namespace orvane {

/// A dark, bordered button with a light title, that lights up while it is pressed.
class QVLSTyledHoverButton : public QVLHoverButton {
    Q_OBJECT

public:
    using QVLHoverButton::QVLHoverButton;

    int horizontalPadding() const { return m_padding.width(); }
    void setHorizontalPadding(int padding);
    int verticalPadding() const { return m_padding.height(); }
    void setVerticalPadding(int padding);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_padding{12, 5};
};

} // namespace orvane
