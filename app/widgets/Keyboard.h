#pragma once

#include <QInputEvent>
#include <QWidget>

namespace orvane {

/// True when Ctrl, our command key, is the only modifier held.
bool isCommandKeyMask(const QInputEvent& event);

/// Whether the control has the focus, and the keyboard put it there.
bool hasKeyboardFocus(const QWidget* control);

/// Outlines a custom control while the keyboard has put the focus on it. Call it last in
/// paintEvent(), once every other painter has ended.
void drawFocusRing(QWidget* control, qreal cornerRadius = 4);

} // namespace orvane
