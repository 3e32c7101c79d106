#pragma once

#include "app/drawing/Paint.h"

// The common kit's palette. The `errorGradient2` colours are the amber of a warning.
namespace orvane::QVCStyleKit {

// clang-format off
inline QColor lineColor() { return rgba(0.592, 0.592, 0.592); }
inline QColor backgroundColor() { return rgba(0.2, 0.22, 0.251); }
inline QColor backgroundColorSlightlyDarker() { return shadowed(backgroundColor(), 0.1); }
inline QColor backgroundColorSlightlyLighter() { return highlighted(backgroundColor(), 0.1); }
inline QColor successGradientColor() { return rgba(0.027, 0.933, 0.008); }
inline QColor successGradientColor2() { return rgba(0.012, 0.831, 0); }
inline QColor inactiveGradientColor2() { return rgba(0.453, 0.453, 0.453); }
inline QColor inactiveGradientColor() { return rgba(0.681, 0.681, 0.681); }
inline QColor buttonGradientColor() { return rgba(0.126, 0.527, 0.817); }
inline QColor buttonGradientColorSelected() { return rgba(0.161, 0.6, 0.839, 0.5); }
inline QColor uIButtonBackgroundColor() { return rgba(0.478, 0.49, 0.522); }
inline QColor uIButtonBackgroundColorHighlighted()
    { return shadowed(uIButtonBackgroundColor(), 0.2); }
inline QColor withGradientColor() { return rgba(1, 0, 0); }
inline QColor withGradientColor2() { return rgba(0.845, 0, 0); }
inline QColor errorGradient2Color() { return rgba(1, 1, 1); }
inline QColor errorGradient2Color2() { return rgba(0.831, 0.518, 0.004); }
inline QColor gradientColor() { return rgba(0.165, 0.549, 1); }
inline QColor gradientColor2() { return rgba(0.141, 0.439, 0.788); }
inline QColor titlebarGrey() { return rgba(0.152, 0.163, 0.192); }
inline QColor startButtonColor() { return rgba(0.265, 0.282, 0.311); }
inline QColor startButtonHighlightColor() { return rgba(0.4, 0.42, 0.45); }
inline QColor errorGradient2Color3() { return rgba(0.988, 0.62, 0); }
inline QColor hoverButtonColor() { return rgba(0.169, 0.188, 0.216); }
inline QColor hoverButtonTextColor() { return rgba(0.522, 0.522, 0.522); }

inline Gradient successGradient()
    { return gradient(successGradientColor(), successGradientColor2()); }
inline Gradient inactiveGradient()
    { return gradient(inactiveGradientColor(), inactiveGradientColor2()); }
inline Gradient buttonNormalGradient() { return gradient(buttonGradientColor(), Qt::red, 0.51); }
inline Gradient errorGradient() { return gradient(withGradientColor(), withGradientColor2()); }
inline Gradient defaultGradient() { return gradient(gradientColor2(), gradientColor()); }
inline Gradient startButtonGradient()
    { return {{0.01, startButtonColor()}, {0.5, startButtonColor()}, {1, startButtonColor()}}; }
inline Gradient startButtonHighlightGradient()
    { return gradient(startButtonHighlightColor(), startButtonHighlightColor()); }
inline Gradient warningGradient()
    { return gradient(errorGradient2Color3(), errorGradient2Color2()); }
// clang-format on

} // namespace orvane::QVCStyleKit
