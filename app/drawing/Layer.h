#pragma once

#include <QImage>
#include <QPainter>

#include <functional>

namespace orvane {

/// A transparent off-screen picture of one area of a canvas, for what QPainter cannot do in place:
/// shadows and group opacity. Its painters use the coordinates in which the area is given.
class Layer {
public:
    Layer(const QRectF& area, qreal pixelsPerPoint);

    QRectF area() const { return m_area; }
    const QImage& image() const { return m_image; }

    void paint(const std::function<void(QPainter&)>& draw);
    /// Replaces the picture by its blurred silhouette in `color`.
    void turnIntoShadow(const QColor& color, qreal blurRadius);
    void drawOn(QPainter& painter, qreal opacity) const;

private:
    QRectF m_area;
    qreal m_scale;
    QImage m_image;
};

} // namespace orvane
