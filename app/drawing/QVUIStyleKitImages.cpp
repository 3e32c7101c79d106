#include "app/drawing/QVUIStyleKit.h"

namespace orvane::QVUIStyleKit {

QIcon imageOfIconLeftWithLabelWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconLeftWithLabelWithFrame, size, color);
}

QIcon imageOfIconRightWithLabelWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRightWithLabelWithFrame, size, color);
}

QIcon imageOfIconRestartWithEmptyLabelWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRestartWithEmptyLabelWithFrame, size, color);
}

QIcon imageOfMenuIconWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawMenuIconWithFrame, size, color);
}

QIcon imageOfIconRightWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRightWithFrame, size, color);
}

QIcon imageOfIconLeftWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconLeftWithFrame, size, color);
}

QIcon imageOfIconUpWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconUpWithFrame, size, color);
}

QIcon imageOfIconDownWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconDownWithFrame, size, color);
}

QIcon imageOfIconRestartWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRestartWithFrame, size, color);
}

QIcon imageOfPlusIconWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawPlusIconWithFrame, size, color);
}

QIcon imageOfIconTransferlistWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconTransferlistWithFrame, size, color);
}

QIcon imageOfIconTransferlistPlusWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconTransferlistPlusWithFrame, size, color);
}

QIcon imageOfGeneralIconWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawGeneralIconWithFrame, size, color);
}

QIcon imageOfIconClipboardWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconClipboardWithFrame, size, color);
}

QIcon imageOfEjectIconWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawEjectIconWithFrame, size, color);
}

QIcon imageOfDownArrowIconWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawDownArrowIconWithFrame, size, color);
}

QIcon imageOfIconLogWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconLogWithFrame, size, color);
}

QIcon imageOfIconRedoWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconRedoWithFrame, size, color);
}

QIcon imageOfIconCancelWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconCancelWithFrame, size, color);
}

QIcon imageOfIconOpenInFinderWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconOpenInFinderWithFrame, size, color);
}

QIcon imageOfIconStopWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconStopWithFrame, size, color);
}

} // namespace orvane::QVUIStyleKit
