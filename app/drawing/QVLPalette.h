#pragma once

#include "app/drawing/Paint.h"

// The application kit's palette.
namespace orvane::QVLStyleKit {

// clang-format off
inline QColor withGradientColor() { return rgba(1, 0.149, 0); }
inline QColor trackColor() { return rgba(0.113, 0.119, 0.13); }
inline QColor fillColor() { return rgba(1, 1, 1); }
inline QColor backgroundColor() { return withBrightness(fillColor(), 0.319); }
inline QColor trackColor2() { return rgba(0.113, 0.119, 0.13); }
inline QColor lineColor() { return rgba(1, 1, 1, 0.7); }
inline QColor lineColorHover() { return withAlpha(lineColor(), 1); }
inline QColor lineColor2() { return rgba(0.657, 0.657, 0.657); }

inline Gradient trackGradient() { return gradient(trackColor2(), trackColor()); }
// clang-format on

} // namespace orvane::QVLStyleKit
