#pragma once

#include <QDateTime>

#include <string>

namespace orvane {

/// When the program was downloaded, and what the download address said about it.
struct DownloadRecord {
    QDateTime date = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    QString reference;
    QString week;
};

/// The latest download of ours in the database at `path`. A missing or unreadable database gives an
/// empty record; few Linux desktops keep one.
DownloadRecord readDownloadRecord(const std::string& path);

std::string defaultDownloadDatabasePath();

} // namespace orvane
