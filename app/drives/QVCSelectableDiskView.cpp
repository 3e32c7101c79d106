#include "app/drives/QVCSelectableDiskView.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/QVUIStyleKit.h"

namespace orvane {

namespace {
/// Hovering must not look like a pick.
constexpr qreal kHoverOpacity = 0.35;
} // namespace

void QVCSelectableDiskView::setSelected(bool isSelected)
{
    if (std::exchange(m_isSelected, isSelected) == isSelected)
        return;
    m_toggleSelected = m_hasMouse;
    update();
}

void QVCSelectableDiskView::setSelectable(bool isSelectable)
{
    setCursor(isSelectable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void QVCSelectableDiskView::paintEvent(QPaintEvent*)
{
    if (!m_isSelected && (!m_hasMouse || m_toggleSelected))
        return;

    // The kit's drawing for a picked item is this panel with a badge, which would peek out from
    // under the tile's picture.
    using namespace QVUIStyleKit;
    QPainter painter(this);
    painter.setOpacity(m_isSelected ? 1 : kHoverOpacity);
    Canvas canvas(painter, rect());
    drawEmptyDropZoneViewAltWithFrame(
        canvas, canvas.bounds(), m_isSelected ? nodeLineSelectedColor() : nodeLineHoverColor());
}

void QVCSelectableDiskView::enterEvent(QEnterEvent*)
{
    setHasMouse(true);
}

void QVCSelectableDiskView::leaveEvent(QEvent*)
{
    m_toggleSelected = false;
    setHasMouse(false);
}

void QVCSelectableDiskView::setHasMouse(bool hasMouse)
{
    m_hasMouse = hasMouse;
    update();
    emit hasMouseChanged(hasMouse);
}

} // namespace orvane
