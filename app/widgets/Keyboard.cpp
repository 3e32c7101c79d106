#include "app/widgets/Keyboard.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/Shapes.h"

namespace orvane {

bool isCommandKeyMask(const QInputEvent& event)
{
    return event.modifiers() == Qt::ControlModifier;
}

bool hasKeyboardFocus(const QWidget* control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusRing(QWidget* control, qreal cornerRadius)
{
    if (!hasKeyboardFocus(control))
        return;
    Canvas canvas(control);
    const QRectF ring = canvas.bounds().adjusted(0.75, 0.75, -0.75, -0.75);
    canvas.stroke(shapes::roundedRectangle(ring, cornerRadius),
                  {highlighted(control->palette().highlight().color(), 0.4), 1.5});
}

} // namespace orvane
