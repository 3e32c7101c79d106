#pragma once

#include <QStringList>

class QWidget;

namespace orvane::test {

/// Presses Tab until the focus has gone once around the window, and puts it back. Returns a line
/// for each enabled control that was not reached, or that looks the same with the focus as without.
QStringList keyboardFaultsOf(QWidget* window);

} // namespace orvane::test
