#include "engine/logs/QVLLogInfo.h"

#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "platform/ValueTransformers.h"

#include <climits>

namespace orvane {

namespace {

constexpr std::size_t kLongestName = NAME_MAX - std::string_view(" 99999.txt").size();

} // namespace

QVLLogInfo::QVLLogInfo(QString sourceName, QString destinationName, QDateTime date)
    : m_sourceName(std::move(sourceName))
    , m_destinationName(std::move(destinationName))
    , m_date(std::move(date))
{}

std::string QVLLogInfo::transferLogsFolder()
{
    return joinPath(places::dataFolder(), "Transfer Logs");
}

std::string QVLLogInfo::mediaHashListsFolder()
{
    return joinPath(places::dataFolder(), "Media Hash Lists");
}

QString QVLLogInfo::prettyDate() const
{
    return QVIDateToStringWithTimeValueTransformer::transformedValue(m_date);
}

std::string QVLLogInfo::logFileName() const
{
    return fileName(transferLogName, {m_sourceName, m_destinationName});
}

std::string QVLLogInfo::mhlLogFileName() const
{
    return fileName(mhlLogName, {m_sourceName, m_destinationName});
}

std::string QVLLogInfo::warningLogFileName() const
{
    return fileName(warningLogName, {m_sourceName});
}

std::string QVLLogInfo::logFilePath() const
{
    return joinPath(transferLogsFolder(), logFileName() + '.' + logPathExtension);
}

std::string QVLLogInfo::mhlLogFilePath() const
{
    return joinPath(mediaHashListsFolder(), mhlLogFileName() + '.' + mhlPathExtension);
}

std::string QVLLogInfo::fileName(const QString& kind, const QStringList& names) const
{
    QStringList parts{program::displayName() + ' ' + kind, prettyDate()};
    // A side without a name, such as a folder on the system's own volume, reads as one whose name
    // could not be read.
    for (const QString& name : names)
        parts << (name.isEmpty() ? QString("-") : name);
    return safeFileName(parts.join(" - "), kLongestName);
}

} // namespace orvane
