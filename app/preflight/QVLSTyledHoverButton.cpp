#include "app/preflight/QVLSTyledHoverButton.h"

#include "app/widgets/Keyboard.h"

#include <QPainter>

namespace orvane {
namespace {

const QColor kTitleColor = QColor::fromRgbF(0.875F, 0.875F, 0.875F);
const QColor kBorderColor = QColor::fromRgbF(0.404F, 0.404F, 0.404F);
const QColor kBackgroundColor = QColor::fromRgbF(0.161F, 0.18F, 0.208F);
constexpr qreal kCornerRadius = 4.5;

} // namespace

void QVLSTyledHoverButton::setHorizontalPadding(int padding)
{
    m_padding.setWidth(padding);
    updateGeometry();
}

void QVLSTyledHoverButton::setVerticalPadding(int padding)
{
    m_padding.setHeight(padding);
    updateGeometry();
}

QSize QVLSTyledHoverButton::sizeHint() const
{
    return QVLHoverButton::sizeHint() + m_padding;
}

void QVLSTyledHoverButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(kBorderColor);
    painter.setBrush(isDown() ? palette().color(QPalette::Highlight) : kBackgroundColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                            kCornerRadius);
    painter.setPen(kTitleColor);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextHideMnemonic, text());
    painter.end();
    drawFocusRing(this);
}

} // namespace orvane
