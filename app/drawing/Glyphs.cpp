#include "app/drawing/Glyphs.h"

#include "app/drawing/Shapes.h"

#include <QLineF>

namespace orvane::glyphs {

using namespace shapes;

namespace {

QPainterPath line(const QList<QPointF>& points, qreal width)
{
    return thickened(polyline(points), width);
}

/// An arrow 13.44 points tall in the middle of a badge, its tip at `tipHeight`.
QPainterPath downArrow(qreal thickness, qreal headWidth, qreal tipHeight)
{
    constexpr qreal middle = 15;
    constexpr qreal length = 13.44;
    const qreal tip = tipHeight + thickness / 2;
    const qreal arm = (headWidth - thickness) / 2;
    return united(
        {line({{middle, tip + length - thickness}, {middle, tip}}, thickness),
         line({{middle - arm, tip + arm}, {middle, tip}, {middle + arm, tip + arm}}, thickness)});
}

const QPainterPath& counterClockwiseArrow()
{
    static const QPainterPath path =
        united({thickened(arc({12.5, 12.5}, 6.5, 128, -272), 2),
                roundedPolygon({{4.9, 15.2}, {11.2, 13.8}, {6.3, 20.8}}, 1)});
    return path;
}

} // namespace

QPainterPath chevron(QPointF centre, Direction direction)
{
    QPainterPath path({-0.67, -4.22});
    path.lineTo(-7.72, 2.88);
    path.cubicTo(-8.09, 3.25, -8.09, 3.85, -7.72, 4.22);
    path.cubicTo(-7.36, 4.59, -6.76, 4.59, -6.39, 4.22);
    path.lineTo(0, -2.21);
    path.lineTo(6.39, 4.22);
    path.cubicTo(6.76, 4.59, 7.36, 4.59, 7.72, 4.22);
    path.cubicTo(8.09, 3.85, 8.09, 3.25, 7.72, 2.88);
    path.lineTo(0.67, -4.22);
    path.cubicTo(0.49, -4.4, 0.25, -4.5, 0, -4.5);
    path.cubicTo(-0.25, -4.5, -0.49, -4.4, -0.67, -4.22);
    return placed(path, centre, static_cast<int>(direction));
}

QPainterPath pinnedChevron(const QRectF& frame, Direction direction)
{
    return chevron({frame.x() + 12.5, frame.y() + frame.height() - 12.5}, direction);
}

QPainterPath menuBars(const QRectF& frame)
{
    const auto [x, y, w, h] = Frame(frame);
    QPainterPath path;
    for (const qreal rise : {0, 4, 8})
        path.addPath(capsule({x + snap((w - 18) * 0.5), y + snap((h - 10) * 0.5) + rise, 18, 2}));
    return path;
}

QPainterPath rightArrow(QPointF anchor)
{
    static const QPainterPath path =
        united({line({{-0.38, 0}, {9.5, 0}}, 3.24), line({{5.6, 5.5}, {10.5, 0}, {5.6, -5.5}}, 3)});
    return path.translated(anchor + QPointF(0, -3.81));
}

QPainterPath dropArrow(QPointF corner)
{
    static const QPainterPath path = downArrow(1.8, 13.44, 8.44);
    return path.translated(corner);
}

QPainterPath slotArrow(QPointF corner)
{
    static const QPainterPath path = downArrow(1.64, 12.16, 7.94);
    return path.translated(corner);
}

QPainterPath ejectMark(QPointF corner)
{
    static const QPainterPath path =
        united({thickened(polygon({{9.25, 15.5}, {20.75, 15.5}, {15, 21.25}}), 1.5),
                thickened(roundedRectangle({9.25, 9.75, 11.5, 2.86}, 0.8), 1.5)});
    return path.translated(corner);
}

QPainterPath plus(const QRectF& box)
{
    static const QPainterPath path =
        united({capsule({-6.72, -0.835, 13.44, 1.67}), capsule({-0.835, -6.72, 1.67, 13.44})});
    return fitted(path, box);
}

QPainterPath cross(const QRectF& box)
{
    static const QPainterPath path = united(
        {line({{-3.04, -3.04}, {3.04, 3.04}}, 1.8), line({{-3.04, 3.04}, {3.04, -3.04}}, 1.8)});
    return fitted(path, box);
}

QPainterPath restartArrow(const QRectF& frame)
{
    return stretched(counterClockwiseArrow(), {0, 0, 25, 25}, frame);
}

QPainterPath redoArrow(const QRectF& frame)
{
    return stretched(QTransform::fromScale(-1, 1).map(counterClockwiseArrow()),
                     {-26.5, -1.5, 28, 28}, frame);
}

QPainterPath magnifier(const QRectF& frame)
{
    static const QPainterPath path =
        united({thickened(circle({9, 11}, 3.3), 1.6), line({{11.6, 8.4}, {14.2, 5.8}}, 1.8)});
    return stretched(path, {0, 0, 20, 20}, frame);
}

QPainterPath gear(const QRectF& frame)
{
    constexpr int teeth = 8;
    constexpr std::pair<qreal, qreal> toothRadiiAndAngles[] = {
        {8, -14}, {10.8, -8}, {10.8, 8}, {8, 14}};
    QList<QPointF> rim;
    for (int tooth = 0; tooth < teeth; ++tooth) {
        for (const auto& [radius, angle] : toothRadiiAndAngles)
            rim << QLineF::fromPolar(radius, tooth * 360.0 / teeth + angle).p2();
    }
    QPainterPath outline = roundedPolygon(rim, 0.8);
    outline.addPath(circle({0, 0}, 3.4));
    return stretched(thickened(outline, 1.5), {-12, -12, 24, 24}, frame);
}

QPainterPath pages(const QRectF& frame)
{
    // On 100 by 132 the bands are equally thick both ways.
    static const QPainterPath path = united({
        line({{27.7, 104},
              {27.7, 124},
              {29, 126.8},
              {31.7, 128},
              {68, 128},
              {95.9, 97},
              {95.9, 36},
              {94.7, 33.2},
              {91.9, 32},
              {74, 32}},
             8),
        polygon({{66, 126}, {95, 94}, {66, 94}}),
        thickened(roundedPolygon({{4, 6.2}, {72.2, 6.2}, {72.2, 67}, {39, 102.3}, {4, 102.3}}, 5),
                  8),
        polygon({{38, 101}, {71, 66}, {38, 66}}),
    });
    return stretched(path, {0, 0, 100, 132}, frame);
}

QPainterPath tick(const QRectF& frame)
{
    return stretched(line({{3.7, 7}, {6, 4.5}, {10.3, 9.8}}, 1.8), {0, 0, 14, 14}, frame);
}

QPainterPath dash(const QRectF& frame)
{
    return stretched(capsule({3, 6, 8, 2}), {0, 0, 14, 14}, frame);
}

} // namespace orvane::glyphs
