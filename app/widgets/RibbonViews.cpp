#include "app/widgets/RibbonViews.h"

#include "app/drawing/QVIStyleKit.h"

namespace orvane {

QVIReleaseRibbonView::QVIReleaseRibbonView(QString releaseType, QWidget* parent)
    : DrawingView(parent)
    , m_releaseType(std::move(releaseType))
{
    setAccessibleName(m_releaseType);
}

void QVIReleaseRibbonView::draw(Canvas& canvas)
{
    if (m_releaseType == "Alpha")
        QVIStyleKit::drawAlphaRibbonWithFrame(canvas, canvas.bounds());
    else if (m_releaseType == "Beta")
        QVIStyleKit::drawBetaRibbonWithFrame(canvas, canvas.bounds());
}

void QVIInfoRibbonView::draw(Canvas& canvas)
{
    QVIStyleKit::drawInfoRibbonWithFrame(canvas, canvas.bounds(), QVIStyleKit::ribbonBlueColor());
}

} // namespace orvane
