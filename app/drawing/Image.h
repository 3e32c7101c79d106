#pragma once

#include <QBrush>
#include <QIcon>

#include <functional>

class QPainter;

// An image is a QIcon that knows its size and is drawn afresh, and cached, for each scale at which
// it is shown. Images may be made on any thread and are shown on the main thread.
namespace orvane {

class Canvas;

/// An image that `paint` draws into (0, 0, size). Images with the same key and size look alike.
QIcon paintedImage(const QString& key, QSizeF size, std::function<void(QPainter&)> paint);

/// The image of a kit's drawing in the frame (0, 0, size).
QIcon imageOf(void (*draw)(Canvas&, const QRectF&), QSizeF size);
QIcon imageOf(void (*draw)(Canvas&, const QRectF&, const QColor&), QSizeF size,
              const QColor& color);
QIcon imageOf(void (*draw)(Canvas&, const QGradientStops&), QSizeF size,
              const QGradientStops& gradient);

/// The size that `image` was made for; empty for a null image.
QSize imageSize(const QIcon& image);

} // namespace orvane
