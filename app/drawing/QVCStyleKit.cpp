#include "app/drawing/QVCStyleKit.h"

namespace orvane::QVCStyleKit {

void drawDropZoneViewWithFrame(Canvas&, const QRectF&) {}

} // namespace orvane::QVCStyleKit
