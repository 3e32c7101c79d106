#include "app/widgets/LogoViews.h"

#include "app/drawing/QVLStyleKit.h"

namespace orvane {

LogoView::LogoView(const QString& vendor, Drawing drawing, QWidget* parent)
    : DrawingView(parent)
    , m_drawing(drawing)
{
    setAccessibleName(vendor);
}

void LogoView::draw(Canvas& canvas)
{
    m_drawing(canvas, canvas.bounds());
}

QVLTarnbyLogoView::QVLTarnbyLogoView(QWidget* parent)
    : LogoView("Tarnby", QVLStyleKit::drawTarnbyWithFrame, parent)
{}

QVLCorvaleLogoView::QVLCorvaleLogoView(QWidget* parent)
    : LogoView("Corvale", QVLStyleKit::drawCorvaleWithFrame, parent)
{}

QVLFenmarkLogoView::QVLFenmarkLogoView(QWidget* parent)
    : LogoView("Fenmark", QVLStyleKit::drawFenmarkWithFrame, parent)
{}

} // namespace orvane
