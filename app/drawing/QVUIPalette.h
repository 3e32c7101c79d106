#pragma once

#include "app/drawing/Paint.h"

// The interface kit's palette. Names that other kits share hold values of their own here.
namespace orvane::QVUIStyleKit {

// clang-format off
inline QColor white() { return rgba(1, 1, 1); }
inline QColor dropzoneLineColor() { return withAlpha(white(), 0.7); }
inline QColor dropzoneLineHoverColor() { return withAlpha(white(), 1); }
inline QColor nodeLineColor() { return withAlpha(white(), 0.5); }
inline QColor nodeLineHoverColor() { return withAlpha(white(), 0.4); }
inline QColor nodeLineSelectedColor() { return withAlpha(white(), 0.7); }
inline QColor buttonTextColor() { return withAlpha(white(), 1); }
inline QColor buttonNormalColor() { return withAlpha(white(), 0.2); }
inline QColor buttonPressedColor() { return withAlpha(white(), 0.1); }
inline QColor helpTextColor() { return withAlpha(white(), 0.9); }
inline QColor stepButtonNormalColor() { return withAlpha(white(), 1); }
inline QColor stepButtonPressedColor() { return withAlpha(white(), 0.6); }
inline QColor stepButtonDisabledColor() { return withAlpha(white(), 0.2); }
inline QColor emptyStateTextColor() { return withAlpha(white(), 0.4); }
inline QColor textDisabledColor1() { return withAlpha(white(), 0.1); }
inline QColor textDisabledColor2() { return withAlpha(white(), 0.2); }
inline QColor textNormalColor() { return withAlpha(white(), 1); }
inline QColor textSecondaryColor() { return withAlpha(white(), 0.6); }
inline QColor black() { return rgba(0, 0, 0); }
inline QColor backgroundButtonNormalColor() { return withAlpha(black(), 0.3); }
inline QColor backgroundButtonPressedColor() { return withAlpha(black(), 1); }
inline QColor backgroundColor() { return rgba(0.188, 0.212, 0.251); }
inline QColor transferButtonColor() { return rgba(0.315, 0.328, 0.35, 0.8); }
inline QColor transferButtonColorPressed() { return highlighted(transferButtonColor(), 0.2); }
inline QColor lineColor2() { return rgba(1, 1, 1, 0.7); }
inline QColor lineColorHover() { return withAlpha(lineColor2(), 1); }
inline QColor toolBarGradientColor() { return rgba(0.15, 0.168, 0.2); }
inline QColor activeColor() { return rgba(0.188, 0.596, 0.949); }
inline QColor transferGradientColor() { return rgba(0.128, 0.41, 0.65); }
inline QColor transferGradientColor2() { return rgba(0.16, 0.504, 0.8); }
inline QColor withGradientColor1() { return rgba(1, 0.149, 0); }
inline QColor withGradientColor2() { return rgba(0.886, 0.125, 0); }
inline QColor successGradientColor() { return rgba(0, 0.88, 0); }
inline QColor successGradientColor2() { return rgba(0, 0.843, 0); }
inline QColor warningGradientColor1() { return rgba(1, 0.7, 0); }
inline QColor warningGradientColor2() { return rgba(0.88, 0.616, 0); }
inline QColor grayGradientColor1() { return rgba(0.45, 0.468, 0.5); }
inline QColor grayGradientColor2() { return rgba(0.36, 0.375, 0.4); }
inline QColor progressInlayGradientColor1() { return rgba(0, 0, 0, 0.2); }
inline QColor progressInlayGradientColor2() { return rgba(0, 0, 0, 0.25); }
inline QColor failGradientColor1() { return rgba(0.88, 0.117, 0); }
inline QColor failGradientColor2() { return rgba(0.76, 0.101, 0); }
inline QColor verifyGradientColor() { return rgba(0.167, 0.536, 0.85); }
inline QColor verifyGradientColor2() { return rgba(0.197, 0.631, 1); }
inline QColor redoColor() { return rgba(0.969, 0.561, 0.133); }
inline QColor redoColorPressed() { return shadowed(redoColor(), 0.2); }
inline QColor diskLabel() { return rgba(0.176, 0.553, 0.875); }
inline QColor ribbonRedColor() { return rgba(0.894, 0.129, 0); }
inline QColor white2() { return rgba(1, 1, 1, 0.02); }
inline QColor blue700() { return rgba(0, 0.467, 1); }
inline QColor white25() { return rgba(1, 1, 1, 0.25); }
inline QColor white100() { return rgba(1, 1, 1); }
inline QColor borderColor() { return withAlpha(white100(), 0.1); }
inline QColor white60() { return rgba(1, 1, 1, 0.6); }

inline Gradient toolBarGradient()
    { return gradient(backgroundColor(), toolBarGradientColor(), 0.73); }
inline Gradient transferGradient()
    { return gradient(transferGradientColor(), transferGradientColor2()); }
inline Gradient verifyGradient() { return gradient(verifyGradientColor(), verifyGradientColor2()); }
inline Gradient preReadGradient() { return gradient(grayGradientColor2(), grayGradientColor2()); }
inline Gradient successGradient()
    { return gradient(successGradientColor(), successGradientColor2()); }
inline Gradient warningGradient()
    { return gradient(warningGradientColor1(), warningGradientColor2()); }
inline Gradient failGradient() { return gradient(failGradientColor1(), failGradientColor2()); }
inline Gradient cancelGradient() { return gradient(grayGradientColor1(), grayGradientColor2()); }
// clang-format on

} // namespace orvane::QVUIStyleKit
