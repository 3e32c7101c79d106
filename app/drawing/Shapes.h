#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

// Geometry for a Canvas: y grows upward, and angles are degrees counter-clockwise.
namespace orvane::shapes {

/// The nearest whole point, halves going up (also below zero, unlike qRound).
inline qreal snap(qreal value)
{
    return std::floor(value + 0.5);
}

/// A rectangle as its lower-left corner and size, for structured bindings.
struct Frame {
    explicit Frame(const QRectF& rect)
        : x(rect.x())
        , y(rect.y())
        , w(rect.width())
        , h(rect.height())
    {}
    qreal x, y, w, h;
};

QRectF snappedSize(const QRectF& frame);
/// The box between the given fractions of `frame`.
QRectF portion(const QRectF& frame, qreal left, qreal right, qreal bottom, qreal top);
/// Like portion(), with every edge a whole number of points from the frame's origin.
QRectF snappedPortion(const QRectF& frame, qreal left, qreal right, qreal bottom, qreal top);

QPainterPath rectangle(const QRectF& rect);
QPainterPath roundedRectangle(const QRectF& rect, qreal radius);
/// A rectangle with semicircular ends.
QPainterPath capsule(const QRectF& rect);
QPainterPath oval(const QRectF& rect);
QPainterPath circle(QPointF centre, qreal radius);
QPainterPath arc(QPointF centre, qreal radius, qreal startAngle, qreal sweep);
QPainterPath polyline(const QList<QPointF>& points);
QPainterPath polygon(const QList<QPointF>& points);
/// A polygon whose corners curve from `reach` points before each vertex to as far after it.
QPainterPath roundedPolygon(const QList<QPointF>& points, qreal reach);
/// The outlines of `text`, upright.
QPainterPath lettering(const QString& text, QFont::Weight weight);

/// The area that a round pen of `width` covers along `path`.
QPainterPath thickened(const QPainterPath& path, qreal width);
/// One outline around all of `parts`, so that a translucent fill shows no overlaps.
QPainterPath united(const QList<QPainterPath>& parts);
/// Turns `path` about the origin, then moves the origin to `pivot`.
QPainterPath placed(const QPainterPath& path, QPointF pivot, qreal angle = 0);
/// Maps `path` from the `design` rectangle onto `frame`, each direction on its own.
QPainterPath stretched(const QPainterPath& path, const QRectF& design, const QRectF& frame);
/// Stretches `path` until it fills `box`.
QPainterPath fitted(const QPainterPath& path, const QRectF& box);

} // namespace orvane::shapes
