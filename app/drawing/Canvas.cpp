#include "app/drawing/Canvas.h"

#include "app/drawing/Layer.h"
#include "app/drawing/Shapes.h"

#include <QFontMetricsF>
#include <QPixmapCache>
#include <QWidget>

namespace orvane {
namespace {

/// How far a shadow's blur is visible beyond its shape.
qreal spreadOf(const Shadow& shadow)
{
    return std::ceil(shadow.blurRadius * 1.5);
}

QRectF grown(const QRectF& rect, qreal margin)
{
    return rect.adjusted(-margin, -margin, margin, margin);
}

QPixmap blurredBar(QSizeF size, qreal radius, const Shadow& shadow, qreal scale)
{
    const QString key = QString::asprintf("shadow %g %g %g %g %x %g", size.width(), size.height(),
                                          radius, shadow.blurRadius, shadow.color.rgba(), scale);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    const QRectF bar(QPointF(), size);
    Layer layer(grown(bar, spreadOf(shadow)), scale);
    layer.paint([&](QPainter& painter) {
        painter.fillPath(shapes::roundedRectangle(bar, radius), Qt::black);
    });
    layer.turnIntoShadow(shadow.color, shadow.blurRadius);
    pixmap = QPixmap::fromImage(layer.image());
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

Canvas::Canvas(QWidget* widget)
    : m_ownPainter(std::in_place, widget)
    , m_painter(*m_ownPainter)
    , m_size(widget->size())
{
    m_painter.save();
    flip(widget->rect());
}

Canvas::Canvas(QPainter& painter, const QRectF& area)
    : m_painter(painter)
    , m_size(area.size())
{
    m_painter.save();
    flip(area);
}

Canvas::~Canvas()
{
    m_painter.restore();
}

void Canvas::flip(const QRectF& area)
{
    m_painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    m_painter.translate(area.bottomLeft());
    m_painter.scale(1, -1);
}

void Canvas::fill(const QPainterPath& path, const QColor& color)
{
    m_painter.fillPath(path, color);
}

void Canvas::fill(const QPainterPath& path, const Gradient& gradient)
{
    const QRectF box = path.boundingRect();
    QLinearGradient brush(0, box.y() + box.height(), 0, box.y());
    brush.setStops(gradient);
    m_painter.fillPath(path, brush);
}

void Canvas::stroke(const QPainterPath& path, const Stroke& stroke)
{
    if (stroke.width <= 0)
        return;
    QPen pen(stroke.color, stroke.width, Qt::SolidLine, stroke.rounded ? Qt::RoundCap : Qt::FlatCap,
             stroke.rounded ? Qt::RoundJoin : Qt::MiterJoin);
    QList<qreal> dashesInPenWidths;
    for (const qreal length : stroke.dashes)
        dashesInPenWidths << length / stroke.width;
    pen.setDashPattern(dashesInPenWidths);
    m_painter.strokePath(path, pen);
}

void Canvas::drawText(const QString& text, const QRectF& box, const QFont& font,
                      const QColor& color, Qt::Alignment alignment)
{
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    if (width <= 0 || box.width() <= 0)
        return;

    const qreal shrink = std::min(1.0, box.width() / width);
    const qreal slack = box.width() - width * shrink;
    const qreal indent = alignment & Qt::AlignRight     ? slack
                         : alignment & Qt::AlignHCenter ? slack / 2
                                                        : 0;
    const qreal baseline = box.center().y() - metrics.capHeight() * shrink / 2;

    m_painter.save();
    m_painter.translate(shapes::snap(box.x() + indent), shapes::snap(baseline));
    m_painter.scale(shrink, -shrink);
    m_painter.setFont(font);
    m_painter.setPen(color);
    m_painter.drawText(QPointF(), text);
    m_painter.restore();
}

void Canvas::drawTurned(QPointF pivot, qreal angle, const std::function<void()>& draw)
{
    m_painter.save();
    m_painter.translate(pivot);
    m_painter.rotate(angle);
    draw();
    m_painter.restore();
}

void Canvas::drawGroup(const QRectF& area, qreal opacity, const std::function<void(Canvas&)>& draw)
{
    Layer layer(area, pixelsPerPoint(m_painter));
    layer.paint([&](QPainter& painter) {
        Canvas group(painter, bounds());
        group.flip(bounds()); // A layer has our coordinates already, so flip back.
        draw(group);
    });
    layer.drawOn(m_painter, opacity);
}

void Canvas::drawInnerShadow(const QPainterPath& shape, const Shadow& shadow)
{
    if (shape.boundingRect().isEmpty())
        return;
    Layer layer(grown(shape.boundingRect(), spreadOf(shadow)), pixelsPerPoint(m_painter));
    const QPainterPath everything = shapes::rectangle(grown(layer.area(), spreadOf(shadow)));
    const auto outside = [&](const QPainterPath& hole) {
        QPainterPath path = everything;
        path.addPath(hole);
        return path;
    };

    layer.paint([&](QPainter& painter) {
        painter.fillPath(outside(shape.translated(shadow.offset)), Qt::black);
    });
    layer.turnIntoShadow(shadow.color, shadow.blurRadius);
    layer.paint([&](QPainter& painter) {
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillPath(outside(shape), Qt::black);
    });
    layer.drawOn(m_painter, 1);
}

void Canvas::drawBarShadow(const QRectF& bar, qreal radius, const Shadow& shadow)
{
    if (bar.isEmpty())
        return;

    // Between its two ends a bar's shadow is the same everywhere: blur a short bar, and stretch
    // the middle of that.
    const qreal spread = spreadOf(shadow);
    const qreal shortWidth = std::min(bar.width(), 2 * (std::ceil(radius) + spread) + 2);
    const QPixmap pixmap =
        blurredBar({shortWidth, bar.height()}, radius, shadow, pixelsPerPoint(m_painter));
    const auto [x, y, w, h] = shapes::Frame(grown(bar, spread).translated(shadow.offset));
    const qreal end = std::floor(shortWidth / 2) + spread - 1;
    const qreal sourceEnd = end * pixmap.width() / (shortWidth + 2 * spread);
    const qreal sourceWidth = pixmap.width();
    const qreal sourceHeight = pixmap.height();

    m_painter.drawPixmap(QRectF{x, y, end, h}, pixmap, {0, 0, sourceEnd, sourceHeight});
    m_painter.drawPixmap(QRectF{x + end, y, w - 2 * end, h}, pixmap,
                         {sourceEnd, 0, sourceWidth - 2 * sourceEnd, sourceHeight});
    m_painter.drawPixmap(QRectF{x + w - end, y, end, h}, pixmap,
                         {sourceWidth - sourceEnd, 0, sourceEnd, sourceHeight});
}

qreal pixelsPerPoint(const QPainter& painter)
{
    const QTransform transform = painter.deviceTransform();
    return std::hypot(transform.m11(), transform.m12());
}

} // namespace orvane
