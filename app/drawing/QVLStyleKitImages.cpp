#include "app/drawing/QVLStyleKit.h"

namespace orvane::QVLStyleKit {

QIcon imageOfIconCatalogWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconCatalogWithFrame, size, color);
}

QIcon imageOfCheckboxWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawCheckboxWithFrame, size, color);
}

QIcon imageOfCheckboxCheckedWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawCheckboxCheckedWithFrame, size, color);
}

QIcon imageOfCheckboxSemiCheckedWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawCheckboxSemiCheckedWithFrame, size, color);
}

QIcon imageOfIconDownWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconDownWithFrame, size, color);
}

QIcon imageOfIconUpWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconUpWithFrame, size, color);
}

QIcon imageOfIconLeftWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconLeftWithFrame, size, color);
}

QIcon imageOfIconRightWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRightWithFrame, size, color);
}

QIcon imageOfIconRestartWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRestartWithFrame, size, color);
}

QIcon imageOfDiskMenuWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawDiskMenuWithFrame, size, color);
}

} // namespace orvane::QVLStyleKit
