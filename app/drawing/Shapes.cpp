#include "app/drawing/Shapes.h"

#include "app/drawing/Paint.h"

#include <QLineF>
#include <QTransform>

namespace orvane::shapes {
namespace {

// Qt's path operations flatten curves to about a unit, far too coarse for an icon, so they are
// given a magnified copy.
constexpr qreal magnification = 64;

QPainterPath scaled(const QPainterPath& path, qreal factor)
{
    return QTransform::fromScale(factor, factor).map(path);
}

QPointF toward(QPointF from, QPointF to, qreal distance)
{
    const QLineF line(from, to);
    return line.pointAt(std::min(0.5, distance / line.length()));
}

} // namespace

QRectF snappedSize(const QRectF& frame)
{
    return {frame.x(), frame.y(), snap(frame.width()), snap(frame.height())};
}

QRectF portion(const QRectF& frame, qreal left, qreal right, qreal bottom, qreal top)
{
    const auto [x, y, w, h] = Frame(frame);
    return {QPointF(x + left * w, y + bottom * h), QPointF(x + right * w, y + top * h)};
}

QRectF snappedPortion(const QRectF& frame, qreal left, qreal right, qreal bottom, qreal top)
{
    const auto [x, y, w, h] = Frame(frame);
    return {QPointF(x + snap(left * w), y + snap(bottom * h)),
            QPointF(x + snap(right * w), y + snap(top * h))};
}

QPainterPath rectangle(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

QPainterPath roundedRectangle(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath capsule(const QRectF& rect)
{
    return roundedRectangle(rect, std::min(rect.width(), rect.height()) / 2);
}

QPainterPath oval(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    return oval({centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius});
}

QPainterPath arc(QPointF centre, qreal radius, qreal startAngle, qreal sweep)
{
    // Qt measures angles for a y axis that points down.
    const QRectF bounds(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path;
    path.arcMoveTo(bounds, -startAngle);
    path.arcTo(bounds, -startAngle, -sweep);
    return path;
}

QPainterPath polyline(const QList<QPointF>& points)
{
    QPainterPath path;
    path.addPolygon(points);
    return path;
}

QPainterPath polygon(const QList<QPointF>& points)
{
    QPainterPath path = polyline(points);
    path.closeSubpath();
    return path;
}

QPainterPath roundedPolygon(const QList<QPointF>& points, qreal reach)
{
    const qsizetype count = points.size();
    QPainterPath path(toward(points.last(), points.first(), reach));
    for (qsizetype i = 0; i < count; ++i) {
        path.lineTo(toward(points[i], points[(i + count - 1) % count], reach));
        path.quadTo(points[i], toward(points[i], points[(i + 1) % count], reach));
    }
    path.closeSubpath();
    return path;
}

QPainterPath lettering(const QString& text, QFont::Weight weight)
{
    constexpr int outlineSize = 100;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addText(0, 0, systemFont(outlineSize, weight), text);
    return QTransform::fromScale(1, -1).map(path);
}

QPainterPath thickened(const QPainterPath& path, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width * magnification);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return scaled(stroker.createStroke(scaled(path, magnification)), 1 / magnification);
}

QPainterPath united(const QList<QPainterPath>& parts)
{
    QPainterPath whole;
    for (const QPainterPath& part : parts)
        whole = whole.united(scaled(part, magnification));
    return scaled(whole, 1 / magnification);
}

QPainterPath placed(const QPainterPath& path, QPointF pivot, qreal angle)
{
    return QTransform::fromTranslate(pivot.x(), pivot.y()).rotate(angle).map(path);
}

QPainterPath stretched(const QPainterPath& path, const QRectF& design, const QRectF& frame)
{
    if (design.isEmpty() || frame.isEmpty())
        return {};
    return QTransform::fromTranslate(frame.x(), frame.y())
        .scale(frame.width() / design.width(), frame.height() / design.height())
        .translate(-design.x(), -design.y())
        .map(path);
}

QPainterPath fitted(const QPainterPath& path, const QRectF& box)
{
    return stretched(path, path.boundingRect(), box);
}

} // namespace orvane::shapes
