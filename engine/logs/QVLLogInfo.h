#pragma once

#include <QDateTime>
#include <QString>

#include <string>

namespace orvane {

/// Names the log files of one transfer. A plain value.
///
/// These are the names that the files get unless they are taken; the transfer record knows the
/// path that was really written.
class QVLLogInfo {
public:
    static constexpr auto transferLogName = "Log";
    static constexpr auto warningLogName = "Warning Log";
    static constexpr auto mhlLogName = "Media Hash List";
    static constexpr auto logPathExtension = "txt";
    static constexpr auto mhlPathExtension = "mhl";

    QVLLogInfo(QString sourceName, QString destinationName, QDateTime date);

    /// The folders of all transfers' logs and hash lists. Nothing is created.
    static std::string transferLogsFolder();
    static std::string mediaHashListsFolder();

    const QString& sourceName() const { return m_sourceName; }
    const QString& destinationName() const { return m_destinationName; }
    const QDateTime& date() const { return m_date; }
    QString prettyDate() const;

    /// Each is one safe path component, with room left for an extension and a counter. An empty
    /// name is written as "-".
    std::string logFileName() const;
    std::string mhlLogFileName() const;
    std::string warningLogFileName() const;

    std::string logFilePath() const;
    std::string mhlLogFilePath() const;

private:
    std::string fileName(const QString& kind, const QStringList& names) const;

    QString m_sourceName;
    QString m_destinationName;
    QDateTime m_date;
};

} // namespace orvane
