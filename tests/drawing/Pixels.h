#pragma once

#include "app/drawing/Canvas.h"

#include <QImage>
#include <QWidget>
#include <gmock/gmock.h>

inline void PrintTo(const QColor& color, std::ostream* out)
{
    *out << color.name(QColor::HexArgb).toStdString();
}

namespace orvane::test {

/// What `draw` paints on a transparent canvas. Rows count from the top, as in any image.
inline QImage picture(QSize size, const std::function<void(Canvas&)>& draw, int scale = 1)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    {
        Canvas canvas(painter, QRect(QPoint(), size));
        draw(canvas);
    }
    painter.end();
    return image;
}

/// What the widget itself paints, without a window background.
inline QImage picture(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

/// The smallest rectangle around the pixels of `area` that are more opaque than `threshold`.
inline QRect inked(const QImage& image, QRect area = {}, int threshold = 64)
{
    area = area.isValid() ? area : image.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(image.pixel(x, y)) > threshold)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

MATCHER_P(IsAbout, expected, "")
{
    constexpr int tolerance = 4;
    const QColor wanted = expected;
    return std::abs(arg.red() - wanted.red()) <= tolerance
           && std::abs(arg.green() - wanted.green()) <= tolerance
           && std::abs(arg.blue() - wanted.blue()) <= tolerance
           && std::abs(arg.alpha() - wanted.alpha()) <= tolerance;
}

} // namespace orvane::test
