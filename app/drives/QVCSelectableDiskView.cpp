#include "app/drives/QVCSelectableDiskView.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/QVUIStyleKit.h"

namespace orvane {

namespace {
constexpr int kOutlineBand = 32;
/// Both drawings have the same outline, and hovering must not look like a pick.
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
    // Only the outline is wanted: the drawing's badge would peek out from under the tile's picture.
    QPainter painter(this);
    painter.setClipRegion(QRegion(rect()) - rect().marginsRemoved(QMargins() + kOutlineBand));
    painter.setOpacity(m_isSelected ? 1 : kHoverOpacity);

    using namespace QVUIStyleKit;
    Canvas canvas(painter, rect());
    if (m_isSelected)
        drawItemHoverWithFrame(canvas, canvas.bounds(), nodeLineSelectedColor());
    else if (m_hasMouse && !m_toggleSelected)
        drawEmptyDropZoneViewAltWithFrame(canvas, canvas.bounds(), nodeLineHoverColor());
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
