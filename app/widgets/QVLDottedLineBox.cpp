#include "app/widgets/QVLDottedLineBox.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/Shapes.h"

namespace orvane {

void QVLDottedLineBox::draw(Canvas& canvas)
{
    // The outline lies inside the bounds, so that dashed and solid are equally thick.
    const qreal inset = m_borderWidth / 2;
    const QPainterPath outline = shapes::roundedRectangle(
        canvas.bounds().adjusted(inset, inset, -inset, -inset), m_cornerRadius);
    Stroke border{m_borderColor, m_borderWidth};
    if (!m_highlighted && !m_occupied)
        border.dashes = {10, 3};
    canvas.fill(outline, m_fillColor);
    canvas.stroke(outline, border);
}

} // namespace orvane
