#include "app/drawing/QVIStyleKit.h"

#include "app/drawing/Glyphs.h"
#include "app/drawing/Shapes.h"

#include <QCoreApplication>

namespace orvane::QVIStyleKit {

using namespace shapes;

namespace {

QRectF snappedWidth(const QRectF& frame)
{
    return {frame.x(), frame.y(), snap(frame.width()), frame.height()};
}

void drawCornerRibbon(Canvas& canvas, const QRectF& area, const QColor& color)
{
    const auto [x, y, w, h] = Frame(area);
    const QPainterPath triangle = polygon({{x + w, y}, {x + w, y + h}, {x, y + h}});
    canvas.fill(triangle, color);
    canvas.drawInnerShadow(triangle, {blackWithAlpha(0.25), {1, 1}, 3});
}

void drawToggleTrack(Canvas& canvas, const QColor& color, const QString& label, const QRectF& box)
{
    canvas.fill(capsule({QPointF(), toggleSize}), color);
    canvas.drawText(label, box, boldSystemFont(smallSystemFontSize), Qt::white, Qt::AlignLeft);
}

} // namespace

void drawWindowBackgroundViewWithFrame(Canvas& canvas, const QRectF& frame)
{
    canvas.fill(rectangle(frame), backgroundColor());
}

void drawToolbarWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient)
{
    canvas.fill(rectangle(frame), gradient);
}

void drawAccessCodeFrameWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(roundedRectangle(frame, 7), color);
}

void drawArrowRightWithFrame(Canvas& canvas, const QRectF& frame)
{
    const auto [x, y, w, h] = Frame(frame);
    canvas.fill(glyphs::rightArrow({x + 0.1875 * w, y + 0.73771 * h}), borderColor());
}

void drawIconCancelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(oval(snappedSize(frame)), color);
    canvas.fill(glyphs::cross(portion(snappedWidth(frame), 0.292, 0.686, 0.281, 0.675)),
                whiteWithAlpha(1));
}

void drawIconClipboardWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pages(frame), color);
}

void drawAlphaRibbonWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QRectF area = snappedWidth(frame);
    drawCornerRibbon(canvas, area, diskLabel());
    canvas.fill(fitted(lettering("α", QFont::Medium), portion(area, 0.534, 0.884, 0.560, 0.862)),
                whiteWithAlpha(1));
}

void drawBetaRibbonWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QRectF area = snappedWidth(frame);
    const QPainterPath word = placed(lettering("BETA", QFont::Bold), {}, -45);
    drawCornerRibbon(canvas, area, ribbonRedColor());
    canvas.fill(fitted(word, portion(area, 0.337, 0.879, 0.329, 0.917)), whiteWithAlpha(1));
}

void drawInfoRibbonWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    constexpr qreal radius = 4;
    const auto [x, y, w, h] = Frame(snappedSize(frame));
    QPainterPath outline = arc({x + radius, y + radius}, radius, 180, 90);
    outline.connectPath(arc({x + w - radius, y + radius}, radius, 270, 90));
    outline.lineTo(x + w, y + h);
    outline.lineTo(x, y + h);
    outline.closeSubpath();
    canvas.fill(outline, color);
    canvas.drawInnerShadow(outline, {blackWithAlpha(0.21), {0, -2}, 4});
}

void drawToggleButtonFrameOff(Canvas& canvas)
{
    drawToggleTrack(canvas, grayColor(), QCoreApplication::translate("QVIStyleKit", "OFF"),
                    {27, 4, 25, 14});
}

void drawToggleButtonFrameOn(Canvas& canvas)
{
    drawToggleTrack(canvas, diskLabel(), QCoreApplication::translate("QVIStyleKit", "ON"),
                    {14, 4, 18, 13});
}

void drawToggleButtonKnobWithFrame(Canvas& canvas, const QRectF& frame)
{
    canvas.fill(circle(frame.center(), 8.5), whiteWithAlpha(1));
}

void drawConfetti1WithWithGradient(Canvas& canvas, const Gradient& gradient)
{
    canvas.drawTurned({5.6, 5.75}, -22.49, [&] {
        canvas.fill(oval({-4.35, -5.22, 8.71, 10.44}), gradient);
    });
}

void drawConfetti2WithWithGradient(Canvas& canvas, const Gradient& gradient)
{
    canvas.fill(oval({3, 0, 6, 12}), gradient);
}

void drawConfetti3WithWithGradient(Canvas& canvas, const Gradient& gradient)
{
    canvas.drawTurned({6, 6}, 11.84, [&] { canvas.fill(oval({-4, -6, 8, 12}), gradient); });
}

} // namespace orvane::QVIStyleKit
