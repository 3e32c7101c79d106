#include "app/drawing/QVIStyleKit.h"

namespace orvane::QVIStyleKit {

QIcon imageOfArrowRightWithSize(QSizeF size)
{
    return imageOf(drawArrowRightWithFrame, size);
}

QIcon imageOfIconCancelWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconCancelWithFrame, size, color);
}

QIcon imageOfIconClipboardWithSize(QSizeF size, const QColor& color)
{
    return imageOf(drawIconClipboardWithFrame, size, color);
}

QIcon imageOfConfetti1WithWithGradient(const Gradient& gradient)
{
    return imageOf(drawConfetti1WithWithGradient, confettiSize, gradient);
}

QIcon imageOfConfetti2WithWithGradient(const Gradient& gradient)
{
    return imageOf(drawConfetti2WithWithGradient, confettiSize, gradient);
}

QIcon imageOfConfetti3WithWithGradient(const Gradient& gradient)
{
    return imageOf(drawConfetti3WithWithGradient, confettiSize, gradient);
}

} // namespace orvane::QVIStyleKit
