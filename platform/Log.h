#pragma once

#include "platform/NotificationCenter.h"

#include <QString>

#include <optional>

namespace orvane {

/// One line for the console. The console passes over a line without a description, and shows
/// one without a sender as from "...".
struct LogLine {
    std::optional<QString> description;
    std::optional<QString> sender;

    bool operator==(const LogLine&) const = default;
};

/// Carries one log line to the console.
inline const MainThreadNotification<LogLine> kQVLNotificationLoggingInformation{
    QStringLiteral("kQVLNotificationLoggingInformation")};

enum class LogLevel { basic = 0, verbose = 1 };

std::optional<LogLevel> logLevelFromRawValue(int value);

/// Sends a line to the console under the program's name. Any thread may log.
void sendLogMessage(const QString& line);
void sendLogMessage(const QString& line, const QString& sender);

/// Verbose lines are discarded: nothing logs above LogLevel::basic.
inline void sendVerboseLogMessage(const QString&) {}

/// Stack traces of objects are not logged either.
template <typename Object>
void stackTrace(const Object&)
{}

/// Writes a diagnostic to the system log (standard error); the user never sees it.
/// QT_LOGGING_RULES="orvane.info=true" switches these lines on.
void systemLog(const QString& line);

/// For objects that report their start and their results to the console.
class Loggable {
public:
    virtual ~Loggable() = default;

    /// The name of the object's class, unless overridden.
    virtual QString logName() const;
    virtual QString logDescription() const { return description(); }
    virtual QString logResults() const { return description(); }
    virtual QString description() const;

    LogLevel logLevel() const { return LogLevel::basic; }

    void sendInfoLog() const;
    void sendResultsLog() const;
};

} // namespace orvane
