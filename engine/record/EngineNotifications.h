#pragma once

#include "platform/Error.h"
#include "platform/NotificationCenter.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace orvane {

/// The user's answer to a warning that asks: the button, and for a sheet with a text field, the
/// text when the first button was chosen.
struct AppWarningAnswer {
    int returnCode = 0;
    QString textField;
};
inline constexpr int kFirstButtonReturnCode = 1000;
inline constexpr int kSecondButtonReturnCode = 1001;

/// Takes the answer. It is safe to call after the transfer has gone.
using ContinueBlock = std::function<void(const AppWarningAnswer& answer)>;

/// An error for the application to show.
///
/// With a continue block it is a question, and a transfer waits for the answer: such a request must
/// be queued, never dropped. Letting go of the block without calling it counts as the last button.
struct AppWarning {
    Error error;
    /// A sheet with a text field, which has the label below.
    bool customAlert = false;
    ContinueBlock continueBlock;
    QStringList buttonTitles;
    QString localizedLabel;
};

inline const MainThreadNotification<AppWarning> QVLNotificationAppWarningOccurred{
    QStringLiteral("QVLNotificationAppWarningOccurred")};

/// Work that must not be interrupted: each change carries one of the two.
struct ActivityStatusChange {
    /// True when a job begins, false when it ends.
    std::optional<bool> status;
    /// True while an archive spans tapes, false when it no longer does.
    std::optional<bool> lock;
};

/// Tells the activity tracker about work that must not be interrupted.
inline const MainThreadNotification<ActivityStatusChange> QVLNotificationModelActivityStatusChanged{
    QStringLiteral("QVLNotificationModelActivityStatusChanged")};

} // namespace orvane
