#pragma once

#include <QString>

class QLayout;
class QPushButton;
class QWidget;

// The measures and the arrangement that sheets share.

namespace orvane {

inline constexpr int kSheetMargin = 20;
inline constexpr int kSheetSpacing = 8;
inline constexpr int kNarrowestSheetButton = 84;

/// Return presses it only once it is made the default.
QPushButton* makeSheetButton(const QString& title, const QString& objectName);

/// Gives the button its title, and the width for it.
void setSheetButtonTitle(QPushButton* button, const QString& title);

/// Lays `host` out as an alert: the application's icon beside `body`, and `buttons` at least `gap`
/// below that. Returns the icon.
QWidget* layOutBesideAppIcon(QWidget* host, QLayout* body, int gap, QLayout* buttons);

} // namespace orvane
