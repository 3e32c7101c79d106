#pragma once

#include "app/drawing/Canvas.h"
#include "app/drawing/Image.h"
#include "app/drawing/QVUIPalette.h"

/// The drawing kit of the main window: drop zones, tiles, step buttons, icons and progress bars.
namespace orvane::QVUIStyleKit {

// Plain fills.
void drawWindowBackgroundViewWithFrame(Canvas& canvas, const QRectF& frame);
void drawTransferButtonWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawAccessCodeFrameWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// Drop zones and tiles: a panel 15 points inside the frame. Their colours are fixed, whatever
// colour is passed.
void drawEmptyDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawEmptyDropZoneViewAltWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawEmptyDropZoneViewAlt2WithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawActiveDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame);
void drawActiveDropZoneViewAltWithFrame(Canvas& canvas, const QRectF& frame);
void drawActiveDropZoneViewAlt2WithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawItemHoverWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// Step buttons, designed for 55 by 25 points.
void drawIconLeftWithLabelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRightWithLabelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRestartWithEmptyLabelWithFrame(Canvas& canvas, const QRectF& frame,
                                            const QColor& color);

// Icons in the given colour.
void drawMenuIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRightWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconLeftWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconUpWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconDownWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRestartWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawPlusIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconTransferlistWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconTransferlistPlusWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawGeneralIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconClipboardWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawEjectIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawDownArrowIconWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// A white glyph on a disc of the given colour.
void drawIconLogWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRedoWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconCancelWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconOpenInFinderWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconStopWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// Progress bars. The frame is the filled part; only the main bar casts a shadow.
void drawProgressBarWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient,
                              qreal radius);
void drawSubProgressBarWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient,
                                 qreal radius);
void drawProgressBarTrackWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExampleCOPYWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExampleVERIFYWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExamplePREREADWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExampleSUCCESSWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExampleWARNINGSWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExampleFAILWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);
void drawProgressBarExampleCANCELWithFrame(Canvas& canvas, const QRectF& frame, qreal radius);

// The switch and the release ribbons.
void drawToggleButtonFrameOff(Canvas& canvas);
void drawToggleButtonFrameOn(Canvas& canvas);
void drawToggleButtonKnobWithFrame(Canvas& canvas, const QRectF& frame);
void drawAlphaRibbonWithFrame(Canvas& canvas, const QRectF& frame);
void drawBetaRibbonWithFrame(Canvas& canvas, const QRectF& frame);

// The drawings as images.
QIcon imageOfIconLeftWithLabelWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRightWithLabelWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRestartWithEmptyLabelWithSize(QSizeF size, const QColor& color);
QIcon imageOfMenuIconWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRightWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconLeftWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconUpWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconDownWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRestartWithSize(QSizeF size, const QColor& color);
QIcon imageOfPlusIconWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconTransferlistWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconTransferlistPlusWithSize(QSizeF size, const QColor& color);
QIcon imageOfGeneralIconWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconClipboardWithSize(QSizeF size, const QColor& color);
QIcon imageOfEjectIconWithSize(QSizeF size, const QColor& color);
QIcon imageOfDownArrowIconWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconLogWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRedoWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconCancelWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconOpenInFinderWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconStopWithSize(QSizeF size, const QColor& color);

} // namespace orvane::QVUIStyleKit
