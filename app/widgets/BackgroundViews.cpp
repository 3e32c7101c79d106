#include "app/widgets/BackgroundViews.h"

#include "app/drawing/QVIStyleKit.h"
#include "app/drawing/QVUIStyleKit.h"

#include <QGuiApplication>
#include <QWindow>

namespace orvane {

QVIKeyChangingView::QVIKeyChangingView(QWidget* parent)
    : DrawingView(parent)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] { update(); });
}

void QVIToolbarView::draw(Canvas& canvas)
{
    QVIStyleKit::drawToolbarWithFrame(canvas, canvas.bounds(), QVUIStyleKit::toolBarGradient());
}

void QVIWindowBackgroundView::draw(Canvas& canvas)
{
    QVIStyleKit::drawWindowBackgroundViewWithFrame(canvas, canvas.bounds());
}

void QVCBackgroundView::draw(Canvas& canvas)
{
    QVUIStyleKit::drawWindowBackgroundViewWithFrame(canvas, canvas.bounds());
}

void QVIAccessCodeBackgroundView::draw(Canvas& canvas)
{
    QVIStyleKit::drawAccessCodeFrameWithFrame(canvas, canvas.bounds(), blackWithAlpha(0.1));
}

} // namespace orvane
