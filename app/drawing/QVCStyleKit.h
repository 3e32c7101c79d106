#pragma once

#include "app/drawing/Canvas.h"
#include "app/drawing/Image.h"
#include "app/drawing/QVCPalette.h"

/// The common drawing kit: chiefly the colours of progress bars and secondary texts.
namespace orvane::QVCStyleKit {

/// A drop zone that holds items has no frame: this leaves the canvas as it is.
void drawDropZoneViewWithFrame(Canvas& canvas, const QRectF& frame);

} // namespace orvane::QVCStyleKit
