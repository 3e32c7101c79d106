#pragma once

#include "tapekit/checks/Check.h"

#include "platform/NotificationCenter.h"

namespace orvane {

/// What a remedy tells or asks the user. The checks change nothing on the system themselves: they
/// name the cause, and the command that removes it.
struct Advice {
    QString title;
    QString explanation;
    QString command; ///< To be copied into a terminal; may be empty.
    /// With a title, the advice offers to do something; `action` runs when the user agrees.
    QString actionTitle;
    std::function<void()> action;
};

/// Asks whoever has a window to show an Advice.
inline const MainThreadNotification<Advice> kQVLNotificationCheckAdvice{
    QStringLiteral("QVLNotificationCheckAdvice")};

/// For any thread.
void presentAdvice(const Advice& advice);

/// A link that presents the advice.
DownloadInfo adviceRemedy(const QString& message, const Advice& advice);

} // namespace orvane
