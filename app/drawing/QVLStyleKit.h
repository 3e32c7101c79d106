#pragma once

#include "app/drawing/Canvas.h"
#include "app/drawing/Image.h"
#include "app/drawing/QVLPalette.h"

/// The application's own drawing kit: the progress track, the catalogue icon, check boxes and the
/// drive vendors' wordmarks.
namespace orvane::QVLStyleKit {

void drawProgressBarTrackWithFrame(Canvas& canvas, const QRectF& frame, const Gradient& gradient,
                                   qreal radius);

// Icons in the given colour.
void drawIconCatalogWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawCheckboxWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawCheckboxCheckedWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawCheckboxSemiCheckedWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconDownWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconUpWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconLeftWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRightWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawIconRestartWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);
void drawDiskMenuWithFrame(Canvas& canvas, const QRectF& frame, const QColor& color);

// Drop zones and tiles.
void drawEmptyDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame);
void drawEmptyDropZoneViewWithMouseWithFrame(Canvas& canvas, const QRectF& frame);
void drawActiveDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame);
void drawDiskCollectionItemSelectedWithFrame(Canvas& canvas, const QRectF& frame);
/// A drop zone that holds items has no frame: this leaves the canvas as it is.
void drawDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame);

// Wordmarks. The first two stretch with the frame; the third is pinned to its top-right corner.
void drawTarnbyWithFrame(Canvas& canvas, const QRectF& frame);
void drawFenmarkWithFrame(Canvas& canvas, const QRectF& frame);
void drawCorvaleWithFrame(Canvas& canvas, const QRectF& frame);

// The drawings as images.
QIcon imageOfIconCatalogWithSize(QSizeF size, const QColor& color);
QIcon imageOfCheckboxWithSize(QSizeF size, const QColor& color);
QIcon imageOfCheckboxCheckedWithSize(QSizeF size, const QColor& color);
QIcon imageOfCheckboxSemiCheckedWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconDownWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconUpWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconLeftWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRightWithSize(QSizeF size, const QColor& color);
QIcon imageOfIconRestartWithSize(QSizeF size, const QColor& color);
QIcon imageOfDiskMenuWithSize(QSizeF size, const QColor& color);

} // namespace orvane::QVLStyleKit
