#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>

// What drawings are painted with: colours, gradients, shadows, strokes and fonts.
namespace orvane {

/// Colour stops that run from the top of a shape to its bottom.
using Gradient = QGradientStops;

struct Shadow {
    QColor color;
    QPointF offset; ///< A negative y puts the shadow below.
    qreal blurRadius = 0;
};

struct Stroke {
    QColor color;
    qreal width = 1;
    bool rounded = false;     ///< Round caps and joins in place of flat caps and mitres.
    QList<qreal> dashes = {}; ///< On and off lengths, in points.
};

QColor rgba(qreal red, qreal green, qreal blue, qreal alpha = 1);
QColor whiteWithAlpha(qreal alpha);
QColor blackWithAlpha(qreal alpha);
QColor grayColor();
QColor darkGrayColor();

QColor withAlpha(QColor color, qreal alpha);
QColor withBrightness(const QColor& color, qreal brightness);
/// Moves every component, alpha included, by `fraction` toward `other`.
QColor blended(const QColor& color, qreal fraction, const QColor& other);
QColor shadowed(const QColor& color, qreal level);
QColor highlighted(const QColor& color, qreal level);

Gradient gradient(const QColor& start, const QColor& end);
/// A gradient that is half way between its two colours at `midpoint`.
Gradient gradient(const QColor& start, const QColor& end, qreal midpoint);

inline constexpr int systemFontSize = 13;
inline constexpr int smallSystemFontSize = 11;

/// The interface's typeface. Sizes are logical pixels.
QFont systemFont(int size = systemFontSize, QFont::Weight weight = QFont::Normal);
QFont boldSystemFont(int size = systemFontSize);

} // namespace orvane
