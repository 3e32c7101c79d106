#pragma once

#include "app/base/Sheet.h"
#include "platform/Error.h"

#include <optional>

namespace orvane {

/// An alert answers 1000 plus the index of the button that was pressed.
inline constexpr int kFirstButton = 1000;
inline constexpr int kSecondButton = 1001;
inline constexpr int kThirdButton = 1002;

/// What an alert says and offers. All its texts are plain text.
struct Alert {
    enum class Style { informational, warning, critical };

    QString messageText;
    QString informativeText;
    /// The first is the default, and stands on the right. Without titles there is one "OK".
    QStringList buttons;
    Style style = Style::warning;
    /// The index of the button that Esc, and quitting, press; by default the last.
    std::optional<int> cancelButton;
    /// Adds a help button, which leaves the alert open.
    std::function<void()> showHelp;

    /// The error's description, suggestion and options. The first option is the way out.
    static Alert withError(const Error& error);
};

/// "Are you sure?", with "Stop" and "Cancel".
Alert defaultAreYouSureAlert();

/// The same, about giving up a spanning archive.
Alert spanningAreYouSureAlert(std::function<void()> showHelp);

} // namespace orvane
