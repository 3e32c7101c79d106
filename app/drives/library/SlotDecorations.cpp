#include "app/drives/library/SlotDecorations.h"

#include "app/drawing/QVUIStyleKit.h"

namespace orvane {

namespace {

constexpr qreal kIconAlpha = 0.25;

} // namespace

void QVLMailSlotIconView::draw(Canvas& canvas)
{
    QVUIStyleKit::drawEjectIconWithFrame(canvas, canvas.bounds(), whiteWithAlpha(kIconAlpha));
}

void QVLDriveSlotsIconView::setHighlighted(bool isHighlighted)
{
    m_isHighlighted = isHighlighted;
    update();
}

void QVLDriveSlotsIconView::draw(Canvas& canvas)
{
    const QColor color =
        m_isHighlighted ? palette().color(QPalette::Highlight) : whiteWithAlpha(kIconAlpha);
    QVUIStyleKit::drawDownArrowIconWithFrame(canvas, canvas.bounds(), color);
}

} // namespace orvane
