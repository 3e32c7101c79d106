#pragma once

#include "app/drawing/Paint.h"

// The shared interface kit's palette. The `errorGradient2` colours are the amber of a warning.
namespace orvane::QVIStyleKit {

// clang-format off
inline QColor lineColor() { return rgba(0.657, 0.657, 0.657); }
inline QColor diskViewColor() { return rgba(0.094, 0.102, 0.122); }
inline QColor transportPaneColorTransferView() { return rgba(0.208, 0.227, 0.259); }
inline QColor transportPaneColorDiskView() { return rgba(0.094, 0.102, 0.122); }
inline QColor backgroundColor() { return rgba(0.26, 0.28, 0.319); }
inline QColor backgroundColorDark() { return withBrightness(backgroundColor(), 0.125); }
inline QColor backgroundColorDarker() { return shadowed(backgroundColor(), 0.8); }
inline QColor startButtonHighlightColor() { return rgba(0.475, 0.496, 0.525); }
inline QColor borderColor() { return rgba(0.537, 0.537, 0.537, 0.45); }
inline QColor actionBackgroundColorSecond() { return rgba(0.208, 0.227, 0.259); }
inline QColor gradientColor() { return rgba(0.197, 0.631, 1); }
inline QColor gradientColor2() { return rgba(0.172, 0.524, 0.829); }
inline QColor withGradientColor() { return rgba(1, 0.149, 0); }
inline QColor withGradientColor2() { return rgba(0.886, 0.125, 0); }
inline QColor successGradientColor() { return rgba(0, 0.925, 0); }
inline QColor successGradientColor2() { return rgba(0, 0.843, 0); }
inline QColor inactiveGradientColor() { return rgba(1, 1, 1, 0.4); }
inline QColor inactiveGradientColor2() { return rgba(0.528, 0.528, 0.528); }
inline QColor defaultSubGradientColor() { return rgba(0.907, 0.907, 0.907); }
inline QColor defaultSubGradientColor2() { return rgba(0.858, 0.858, 0.858); }
inline QColor errorGradient2Color() { return rgba(0.996, 0.678, 0); }
inline QColor errorGradient2Color2() { return rgba(0.871, 0.588, 0); }
inline QColor inactiveSubGradientColor() { return rgba(0.764, 0.764, 0.764); }
inline QColor inactiveSubGradientColor2() { return rgba(0.716, 0.716, 0.716); }
inline QColor startButtonColor() { return rgba(0.26, 0.285, 0.318); }
inline QColor defaultHighlightGradientColor() { return rgba(0.29, 0.613, 0.907); }
inline QColor defaultHighlightGradientColor2() { return rgba(0.386, 0.703, 1); }
inline QColor kingsdayColor() { return rgba(1, 0.617, 0); }
inline QColor kingsdayDarkColor() { return shadowed(kingsdayColor(), 0.1); }
inline QColor ribbonRedColor() { return rgba(0.894, 0.129, 0); }
inline QColor ribbonBlueColor() { return rgba(0.189, 0.597, 0.948); }
inline QColor uIButtonBackgroundColor() { return rgba(0.495, 0.515, 0.55); }
inline QColor uIButtonBackgroundColorHighlighted()
    { return shadowed(uIButtonBackgroundColor(), 0.2); }
inline QColor greyTextColor() { return rgba(0.699, 0.699, 0.699); }
inline QColor blueBottom() { return rgba(0.303, 0.57, 0.995); }
inline QColor blueTop() { return rgba(0.535, 0.747, 0.982); }
inline QColor christmasColor() { return rgba(1, 1, 1); }
inline QColor christmasDarkColor() { return shadowed(christmasColor(), 0.1); }
inline QColor diskLabel() { return rgba(0.176, 0.553, 0.875); }
inline QColor transportPaneShadowColor() { return rgba(0, 0, 0, 0); }
inline QColor secondaryTextColor() { return rgba(0.66, 0.66, 0.66); }
inline QColor secondaryTextColorSmall() { return rgba(0.77, 0.77, 0.77); }
inline QColor sourceVerificationGradientColor() { return rgba(0.45, 0.468, 0.5); }
inline QColor sourceVerificationGradientColor2() { return rgba(0.405, 0.421, 0.45); }
inline QColor white100() { return rgba(1, 1, 1); }
inline QColor white10() { return rgba(1, 1, 1, 0.1); }

inline Gradient defaultGradient() { return gradient(gradientColor2(), gradientColor()); }
inline Gradient sourceVerificationGradient()
    { return gradient(sourceVerificationGradientColor(), sourceVerificationGradientColor2()); }
inline Gradient errorGradient() { return gradient(withGradientColor(), withGradientColor2()); }
inline Gradient successGradient()
    { return gradient(successGradientColor(), successGradientColor2()); }
inline Gradient warningGradient()
    { return gradient(errorGradient2Color(), errorGradient2Color2()); }
inline Gradient inactiveGradient()
    { return gradient(inactiveGradientColor(), inactiveGradientColor2()); }
inline Gradient defaultSubGradient()
    { return gradient(defaultSubGradientColor(), defaultSubGradientColor2()); }
inline Gradient inactiveSubGradient()
    { return gradient(inactiveSubGradientColor(), inactiveSubGradientColor2()); }
inline Gradient startButtonGradient()
    { return {{0.01, startButtonColor()}, {1, startButtonColor()}}; }
inline Gradient startButtonHighlightGradient()
    { return gradient(startButtonHighlightColor(), startButtonHighlightColor()); }
inline Gradient defaultHighlightGradient()
    { return {{0.01, defaultHighlightGradientColor()}, {1, defaultHighlightGradientColor2()}}; }
inline Gradient toolbarGradientActive()
    { return gradient(backgroundColor(), backgroundColorDark()); }
inline Gradient toolbarGradientInactive()
    { return gradient(backgroundColorDark(), backgroundColorDarker()); }
inline Gradient kingsdayGradient() { return gradient(kingsdayColor(), kingsdayDarkColor()); }
inline Gradient toggleButtonBlueGradient() { return gradient(blueBottom(), blueTop(), 0.93); }
inline Gradient christmasGradient() { return gradient(christmasColor(), christmasDarkColor()); }

inline Shadow transportShadow() { return {transportPaneShadowColor(), {0, 0}, 12}; }
// clang-format on

} // namespace orvane::QVIStyleKit
