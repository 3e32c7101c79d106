#include "app/drawing/Paint.h"

#include <QFontDatabase>

#include <cmath>

namespace orvane {

QColor rgba(qreal red, qreal green, qreal blue, qreal alpha)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor whiteWithAlpha(qreal alpha)
{
    return rgba(1, 1, 1, alpha);
}

QColor blackWithAlpha(qreal alpha)
{
    return rgba(0, 0, 0, alpha);
}

QColor grayColor()
{
    return rgba(0.5, 0.5, 0.5);
}

QColor darkGrayColor()
{
    return rgba(1.0 / 3, 1.0 / 3, 1.0 / 3);
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

QColor withBrightness(const QColor& color, qreal brightness)
{
    return QColor::fromHsvF(color.hsvHueF(), color.hsvSaturationF(), float(brightness),
                            color.alphaF())
        .toRgb();
}

QColor blended(const QColor& color, qreal fraction, const QColor& other)
{
    const auto mix = [fraction](qreal from, qreal to) { return std::lerp(from, to, fraction); };
    return rgba(mix(color.redF(), other.redF()), mix(color.greenF(), other.greenF()),
                mix(color.blueF(), other.blueF()), mix(color.alphaF(), other.alphaF()));
}

QColor shadowed(const QColor& color, qreal level)
{
    return blended(color, level, Qt::black);
}

QColor highlighted(const QColor& color, qreal level)
{
    return blended(color, level, Qt::white);
}

Gradient gradient(const QColor& start, const QColor& end)
{
    return {{0, start}, {1, end}};
}

Gradient gradient(const QColor& start, const QColor& end, qreal midpoint)
{
    return {{0, start}, {midpoint, blended(start, 0.5, end)}, {1, end}};
}

QFont systemFont(int size, QFont::Weight weight)
{
    static const bool hasInter = QFontDatabase::hasFamily("Inter");
    QFont font = hasInter ? QFont("Inter") : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(size);
    font.setWeight(weight);
    // Full hinting and coloured fringes spoil the spacing of light text on a dark ground.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QFont boldSystemFont(int size)
{
    return systemFont(size, QFont::Bold);
}

} // namespace orvane
