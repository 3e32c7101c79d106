#include "app/drives/QVCSelectableDiskView.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/QVUIStyleKit.h"

namespace orvane {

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

void QVCSelectableDiskView::draw(Canvas& canvas)
{
    using namespace QVUIStyleKit;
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
