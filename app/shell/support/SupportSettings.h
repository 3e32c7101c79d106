#pragma once

#include <QString>

#include <functional>

// The keys of the dictionary that a support request is opened with. The values are texts, but for
// the last three.

namespace orvane {

inline const QString kUserFullNameKey = QStringLiteral("UserFullName");
inline const QString kUserEmailKey = QStringLiteral("UserEmail");
inline const QString kBuildNumberKey = QStringLiteral("OrvaneVersion");
inline const QString kShortVersionKey = QStringLiteral("OrvaneShortVersion");
inline const QString kSystemVersionKey = QStringLiteral("MacOSVersion");

/// The history file's path, as a QByteArray.
inline const QString kConsoleFilePathKey = QStringLiteral("ConsoleFilePath");

/// Saves that file; it is called in the background, and only while the request's model lives.
using SaveConsoleHistoryBlock = std::function<bool()>;
inline const QString kSaveConsoleHistoryBlockKey =
    QStringLiteral("QVUserSupporSaveConsoleHistoryBlock");

/// When an error led here, a dictionary of the error's code and the Error, under the next two keys.
inline const QString kSupportUserInfoKey = QStringLiteral("UserInfo");
inline const QString kSupportErrorCodeKey = QStringLiteral("ErrorCode");
inline const QString kSupportErrorKey = QStringLiteral("Error");

} // namespace orvane
