#include "app/widgets/FocusOutline.h"

#include "app/drawing/Canvas.h"
#include "app/drawing/Shapes.h"
#include "app/widgets/Keyboard.h"

namespace orvane {

void FocusOutline::addTo(QWidget* view)
{
    view->installEventFilter(new FocusOutline(view));
}

FocusOutline::FocusOutline(QWidget* view)
    : QWidget(view)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

bool FocusOutline::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        setVisible(hasKeyboardFocus(parentWidget()));
    return false;
}

void FocusOutline::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    canvas.stroke(shapes::rectangle(canvas.bounds().adjusted(0.5, 0.5, -0.5, -0.5)),
                  {palette().highlight().color()});
}

} // namespace orvane
