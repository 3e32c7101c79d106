#pragma once

#include <QPalette>

class QWidget;

namespace orvane {

/// Gives the application its style, dark palette, typeface and window icon, whatever the desktop's
/// are. Call it once, after the QApplication is made and before any window.
///
/// Ordinary Qt widgets then need no style sheet; a dialog's default button wears the accent colour.
void applyApplicationLook();

QPalette applicationPalette();

/// Sets the colour of a label's text, for the disabled state too.
void setTextColor(QWidget* label, const QColor& color);

} // namespace orvane
