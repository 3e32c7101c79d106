#pragma once

#include <QMenuBar>

namespace orvane {

class AppDelegate;

/// Fills the bar with the application's menus. Their shortcuts work in every window, and no command
/// is ever disabled: one that may not run refuses when it is chosen.
void fillMainMenu(QMenuBar& bar, AppDelegate& delegate);

} // namespace orvane
