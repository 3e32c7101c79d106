#pragma once

#include "app/drawing/Paint.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <optional>

class QWidget;

namespace orvane {

/// The surface that the drawing kits paint on: antialiased, with its origin at the lower left and
/// y growing upward. It lives on the stack while something is painted, on the main thread:
///
///     Canvas canvas(this);
///     QVUIStyleKit::drawActiveDropZoneViewWithFrame(canvas, canvas.bounds());
class Canvas {
public:
    /// Covers the whole widget; for use in its paintEvent().
    explicit Canvas(QWidget* widget);
    /// Covers `area`, given in the painter's own coordinates, and restores the painter at its end.
    Canvas(QPainter& painter, const QRectF& area);
    ~Canvas();
    Q_DISABLE_COPY_MOVE(Canvas)

    QRectF bounds() const { return {QPointF(), m_size}; }

    void fill(const QPainterPath& path, const QColor& color);
    /// The gradient's first stop lies at the top of the path.
    void fill(const QPainterPath& path, const Gradient& gradient);
    void stroke(const QPainterPath& path, const Stroke& stroke);
    /// One line, centred vertically on `box`. It is never cut: too wide a text is made smaller.
    void drawText(const QString& text, const QRectF& box, const QFont& font, const QColor& color,
                  Qt::Alignment alignment);

    /// Runs `draw` with the origin moved to `pivot` and turned counter-clockwise by `angle`
    /// degrees.
    void drawTurned(QPointF pivot, qreal angle, const std::function<void()>& draw);
    /// Composites all that `draw` paints inside `area` as one picture.
    void drawGroup(const QRectF& area, qreal opacity, const std::function<void(Canvas&)>& draw);
    /// The shadow that the surroundings of `shape` cast into it.
    void drawInnerShadow(const QPainterPath& shape, const Shadow& shadow);
    /// The shadow under a rounded bar. Bars of one height share a single blurred image.
    void drawBarShadow(const QRectF& bar, qreal radius, const Shadow& shadow);

private:
    void flip(const QRectF& area);

    std::optional<QPainter> m_ownPainter;
    QPainter& m_painter;
    QSizeF m_size;
};

/// How many device pixels one unit of the painter's coordinates covers.
qreal pixelsPerPoint(const QPainter& painter);

} // namespace orvane
