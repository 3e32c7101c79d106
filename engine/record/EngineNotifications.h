#pragma once

#include <QVariantMap>

#include <functional>

namespace orvane {

/// Asks the application, on the main thread, to show an error.
///
/// With a continue block it is a question, and a transfer waits for the answer: such a request must
/// be queued, never dropped. Letting go of the block without calling it counts as the last button.
inline const QString QVLNotificationAppWarningOccurred =
    QStringLiteral("QVLNotificationAppWarningOccurred");
/// An Error.
inline const QString QVLUserInfoErrorKey = QStringLiteral("QVLUserInfoErrorKey");
/// A ContinueBlock.
inline const QString QVLUserInfoContinueBlockKey = QStringLiteral("QVLUserInfoContinueBlockKey");
/// A QStringList.
inline const QString QVLUserInfoButtonTitles = QStringLiteral("QVLUserInfoButtonTitles");
/// True for a sheet with a text field, which has the label under the next key.
inline const QString QVLUserInfoCustomAlertKey = QStringLiteral("QVLUserInfoCustomAlertKey");
inline const QString QVLUserInfoLocalizedLabelKey = QStringLiteral("QVLUserInfoLocalizedLabelKey");

/// Takes the answer, under the two keys below. It is safe to call after the transfer has gone.
using ContinueBlock = std::function<void(const QVariantMap& answer)>;
inline const QString QVLUserInfoReturnCodeKey = QStringLiteral("QVLUserInfoReturnCodeKey");
inline const QString QVLUserInfoTextFieldKey = QStringLiteral("QVLUserInfoTextFieldKey");
inline constexpr int kFirstButtonReturnCode = 1000;
inline constexpr int kSecondButtonReturnCode = 1001;

/// Tells the activity tracker, on the main thread, about work that must not be interrupted.
inline const QString QVLNotificationModelActivityStatusChanged =
    QStringLiteral("QVLNotificationModelActivityStatusChanged");
/// True when a job begins, false when it ends.
inline const QString QVLNotificationModelActivityStatus =
    QStringLiteral("QVLNotificationModelActivityStatus");
/// True while an archive spans tapes, false when it no longer does.
inline const QString QVLNotificationModelActivityStatusLock =
    QStringLiteral("QVLNotificationModelActivityStatusLock");

} // namespace orvane

Q_DECLARE_METATYPE(orvane::ContinueBlock)
