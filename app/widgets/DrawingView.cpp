#include "app/widgets/DrawingView.h"

#include "app/drawing/Canvas.h"

namespace orvane {

DrawingView::DrawingView(QWidget* parent)
    : QWidget(parent)
{}

void DrawingView::paintEvent(QPaintEvent*)
{
    Canvas canvas(this);
    draw(canvas);
}

} // namespace orvane
