#pragma once

#include "app/drawing/Canvas.h"
#include "app/drawing/Image.h"
#include "app/drawing/QVIPalette.h"

/// The drawing kit of the shared widgets: backgrounds, ribbons, the switch, confetti and the icons
/// of the transfer rows.
namespace orvane::QVIStyleKit {

inline constexpr QSize toggleSize(59, 21);
inline constexpr QSize confettiSize(12, 12);

// Backgrounds.
void drawWindowBackgroundViewWithFrame(Canvas& canvas, const QRectF& frame);
void drawToolbarWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient);
void drawAccessCodeFrameWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// Icons.
void drawArrowRightWithFrame(Canvas& canvas, const QRectF& frame);
void drawIconCancelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconClipboardWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// Ribbons.
void drawAlphaRibbonWithFrame(Canvas& canvas, const QRectF& frame);
void drawBetaRibbonWithFrame(Canvas& canvas, const QRectF& frame);
void drawInfoRibbonWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// The switch. Its track is toggleSize, at the origin.
void drawToggleButtonFrameOff(Canvas& canvas);
void drawToggleButtonFrameOn(Canvas& canvas);
void drawToggleButtonKnobWithFrame(Canvas& canvas, const QRectF& frame);

// Confetti of confettiSize, at the origin.
void drawConfetti1WithWithGradient(Canvas& canvas, const Gradient& gradient);
void drawConfetti2WithWithGradient(Canvas& canvas, const Gradient& gradient);
void drawConfetti3WithWithGradient(Canvas& canvas, const Gradient& gradient);

// The drawings as images.
QIcon imageOfArrowRightWithSize(QSizeF size);
QIcon imageOfIconCancelWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconClipboardWithSize(QSizeF size, const QColor& color);
QIcon imageOfConfetti1WithWithGradient(const Gradient& gradient);
QIcon imageOfConfetti2WithWithGradient(const Gradient& gradient);
QIcon imageOfConfetti3WithWithGradient(const Gradient& gradient);

} // namespace orvane::QVIStyleKit
