#include "app/drawing/QVLStyleKit.h"

#include "app/drawing/Glyphs.h"
#include "app/drawing/Shapes.h"

namespace orvane::QVLStyleKit {

using namespace shapes;
using glyphs::Direction;

namespace {

QPainterPath dropFrame(const QRectF& frame)
{
    return roundedRectangle(snappedSize(frame.adjusted(15, 15, -15, -15)), 12);
}

void drawDropZone(Canvas& canvas, const QRectF& frame, const QColor& color,
                  const QList<qreal>& dashes)
{
    canvas.stroke(dropFrame(frame),
                  {.color = color, .width = 2, .rounded = true, .dashes = dashes});
    canvas.fill(glyphs::plus({frame.center() - QPointF(12, 12), QSizeF(24, 24)}), color);
}

QPainterPath wordmark(const QString& name, const QRectF& box)
{
    return fitted(lettering(name, QFont::DemiBold), box);
}

} // namespace

void drawProgressBarTrackWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient,
                                   qreal radius)
{
    canvas.fill(roundedRectangle(frame, radius), gradient);
}

void drawIconCatalogWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    const QRectF group = frame.adjusted(9, 8.5, -9, -9.5);
    const auto [x, y, w, h] = Frame(group);
    const Stroke line{color};
    canvas.stroke(roundedRectangle(snappedSize(group), 2), line);
    for (const qreal height : {0.66667, 0.33333})
        canvas.stroke(polyline({{x, y + height * h}, {x + w, y + height * h}}), line);
    canvas.stroke(polyline({{x + 0.5 * w, y + 0.98958 * h}, {x + 0.5 * w, y + 0.66667 * h}}), line);
}

void drawCheckboxWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    const QPainterPath box = roundedRectangle(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3);
    canvas.fill(box, color);
    canvas.stroke(box, {backgroundColor()});
}

void drawCheckboxCheckedWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawCheckboxWithFrame(canvas, frame, color);
    canvas.fill(glyphs::tick(frame), fillColor());
}

void drawCheckboxSemiCheckedWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    drawCheckboxWithFrame(canvas, frame, color);
    canvas.fill(glyphs::dash(frame), fillColor());
}

void drawIconDownWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Down), color);
}

void drawIconUpWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Up), color);
}

void drawIconLeftWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Left), color);
}

void drawIconRightWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::pinnedChevron(frame, Direction::Right), color);
}

void drawIconRestartWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::restartArrow(frame), color);
}

void drawDiskMenuWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color)
{
    canvas.fill(glyphs::menuBars(frame), color);
}

void drawEmptyDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame)
{
    drawDropZone(canvas, frame, lineColor(), {14, 12});
}

void drawEmptyDropZoneViewWithMouseWithFrame(Canvas& canvas, const QRectF& frame)
{
    drawDropZone(canvas, frame, lineColorHover(), {14, 12});
}

void drawActiveDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QColor blue = rgba(0.176, 0.553, 0.875);
    for (const qreal glowWidth : {12, 10, 8, 6, 4})
        canvas.stroke(dropFrame(frame), {withAlpha(blue, 0.07), glowWidth});
    drawDropZone(canvas, frame, blue, {});
}

void drawDiskCollectionItemSelectedWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QPainterPath panel = roundedRectangle(frame.adjusted(1, 1, -1, -1), 12);
    canvas.fill(panel, blackWithAlpha(0.2));
    canvas.stroke(panel, {lineColor2(), 2});
}

void drawDropZoneViewWithFrame(Canvas&, const QRectF&) {}

void drawTarnbyWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QRectF group = frame.adjusted(5.5, 2.8, -3.96, -6.2);
    canvas.fill(roundedRectangle(snappedPortion(group, 0, 1, 0, 1), 4), rgba(0.165, 0.514, 0.820));
    canvas.fill(wordmark("Tarnby", portion(group, 0.1, 0.9, 0.16, 0.74)), whiteWithAlpha(1));
}

void drawFenmarkWithFrame(Canvas& canvas, const QRectF& frame)
{
    const QRectF group = frame.adjusted(5.5, 3.8, -4.36, -9.39);
    canvas.fill(wordmark("Fenmark", portion(group, 0, 1, 0.25, 0.82)), fillColor());
}

void drawCorvaleWithFrame(Canvas& canvas, const QRectF& frame)
{
    const auto [x, y, w, h] = Frame(frame);
    const QRectF group(x + w - 36, y + h - 26.99, 31, 17);
    canvas.fill(wordmark("Corvale", portion(group, 0, 1, 0.3, 0.68)), whiteWithAlpha(1));
}

} // namespace orvane::QVLStyleKit
