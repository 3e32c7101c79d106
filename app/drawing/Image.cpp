#include "app/drawing/Image.h"

#include "app/drawing/Canvas.h"

#include <QIconEngine>
#include <QPixmapCache>

namespace orvane {
namespace {

constexpr qreal disabledOpacity = 0.3;
constexpr qreal selectedTint = 0.45;

class PaintedIconEngine : public QIconEngine {
public:
    PaintedIconEngine(QString key, QSizeF size, std::function<void(QPainter&)> paint)
        : m_key(std::move(key))
        , m_size(size)
        , m_paint(std::move(paint))
    {}

    QIconEngine* clone() const override { return new PaintedIconEngine(m_key, m_size, m_paint); }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {m_size.toSize()}; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return m_size.isEmpty() ? QSize(0, 0) : m_size.scaled(size, Qt::KeepAspectRatio).toSize();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size() * pixelsPerPoint(*painter), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const QSize pixels = actualSize(size, mode, state);
        if (pixels.isEmpty())
            return {};
        const QString key = m_key
                            + QString::asprintf(" %gx%g %dx%d %d", m_size.width(), m_size.height(),
                                                pixels.width(), pixels.height(), mode);
        QPixmap result;
        if (!QPixmapCache::find(key, &result)) {
            result = render(pixels, mode);
            QPixmapCache::insert(key, result);
        }
        return result;
    }

private:
    QPixmap render(QSize pixels, QIcon::Mode mode) const
    {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.save();
        painter.scale(pixels.width() / m_size.width(), pixels.height() / m_size.height());
        m_paint(painter);
        painter.restore();
        if (mode == QIcon::Disabled) {
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.fillRect(image.rect(), blackWithAlpha(disabledOpacity));
        } else if (mode == QIcon::Selected) { // Or a blue folder would vanish on a selected row.
            painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter.fillRect(image.rect(), whiteWithAlpha(selectedTint));
        }
        painter.end();
        return QPixmap::fromImage(std::move(image));
    }

    QString m_key;
    QSizeF m_size;
    std::function<void(QPainter&)> m_paint;
};

template <typename Function>
QString keyOf(Function* drawing)
{
    return QString::number(reinterpret_cast<quintptr>(drawing), 16);
}

QIcon canvasImage(const QString& key, QSizeF size, std::function<void(Canvas&)> draw)
{
    return paintedImage(key, size, [size, draw = std::move(draw)](QPainter& painter) {
        Canvas canvas(painter, QRectF(QPointF(), size));
        draw(canvas);
    });
}

} // namespace

QIcon paintedImage(const QString& key, QSizeF size, std::function<void(QPainter&)> paint)
{
    return QIcon(new PaintedIconEngine(key, size, std::move(paint)));
}

QIcon imageOf(void (*draw)(Canvas&, const QRectF&), QSizeF size)
{
    return canvasImage(keyOf(draw), size,
                       [draw](Canvas& canvas) { draw(canvas, canvas.bounds()); });
}

QIcon imageOf(void (*draw)(Canvas&, const QRectF&, const QColor&), QSizeF size, const QColor& color)
{
    return canvasImage(keyOf(draw) + color.name(QColor::HexArgb), size,
                       [draw, color](Canvas& canvas) { draw(canvas, canvas.bounds(), color); });
}

QIcon imageOf(void (*draw)(Canvas&, const Gradient&), QSizeF size, const Gradient& gradient)
{
    QString key = keyOf(draw);
    for (const auto& [location, color] : gradient)
        key += color.name(QColor::HexArgb) + QString::number(location);
    return canvasImage(key, size, [draw, gradient](Canvas& canvas) { draw(canvas, gradient); });
}

QSize imageSize(const QIcon& image)
{
    return image.availableSizes().value(0, QSize(0, 0));
}

} // namespace orvane
