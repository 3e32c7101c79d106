#include "platform/Log.h"

#include "platform/Program.h"

#include <QLoggingCategory>

#include <cxxabi.h>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(diagnostics, "orvane", QtWarningMsg)

QString className(const std::type_info& type)
{
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    return QString(name ? name.get() : type.name()).section("::", -1);
}

} // namespace

std::optional<LogLevel> logLevelFromRawValue(int value)
{
    const auto level = static_cast<LogLevel>(value);
    if (level != LogLevel::basic && level != LogLevel::verbose)
        return std::nullopt;
    return level;
}

void sendLogMessage(const QString& line)
{
    sendLogMessage(line, program::bundleName());
}

void sendLogMessage(const QString& line, const QString& sender)
{
    NotificationCenter::defaultCenter().post(kQVLNotificationLoggingInformation,
                                             {.description = line, .sender = sender});
}

void systemLog(const QString& line)
{
    qCInfo(diagnostics).noquote() << line;
}

QString Loggable::logName() const
{
    return className(typeid(*this));
}

QString Loggable::description() const
{
    return QString("<%1: 0x%2>")
        .arg(className(typeid(*this)), QString::number(reinterpret_cast<quintptr>(this), 16));
}

void Loggable::sendInfoLog() const
{
    sendLogMessage(logName() + " - " + logDescription());
}

void Loggable::sendResultsLog() const
{
    sendLogMessage(logName() + " - " + logResults());
}

} // namespace orvane
