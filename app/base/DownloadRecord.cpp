#include "app/base/DownloadRecord.h"

#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Places.h"

#include <QUrlQuery>
#include <sqlite3.h>

#include <memory>

namespace orvane {

namespace {

constexpr auto kQuery =
    "SELECT LSQuarantineTimeStamp,LSQuarantineDataURLString,LSQuarantineOriginURLString "
    "FROM LSQuarantineEvent WHERE LSQuarantineDataURLString LIKE ? "
    "ORDER BY LSQuarantineTimeStamp DESC LIMIT 1";
constexpr auto kAddressPattern = "%%Orvane%%.zip%%";

/// The database counts from 1 January 2001.
constexpr double kDatabaseEpoch = 978'307'200;

DownloadRecord recordFromRow(sqlite3_stmt* row)
{
    DownloadRecord record;
    if (sqlite3_column_type(row, 0) != SQLITE_NULL) {
        const double seconds = sqlite3_column_double(row, 0) + kDatabaseEpoch;
        record.date = QDateTime::fromMSecsSinceEpoch(clampedTo<qint64>(seconds * 1000), Qt::UTC);
    }
    const QUrlQuery query(QUrl(reinterpret_cast<const char*>(sqlite3_column_text(row, 1))));
    record.reference = query.queryItemValue("ref", QUrl::FullyDecoded);
    record.week = query.queryItemValue("week", QUrl::FullyDecoded);
    return record;
}

} // namespace

DownloadRecord readDownloadRecord(const std::string& path)
{
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (status != SQLITE_OK)
        return {};

    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database.get(), kQuery, -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> query(prepared,
                                                                           &sqlite3_finalize);
    if (!query)
        return {};

    sqlite3_bind_text(query.get(), 1, kAddressPattern, -1, SQLITE_STATIC);
    return sqlite3_step(query.get()) == SQLITE_ROW ? recordFromRow(query.get()) : DownloadRecord();
}

std::string defaultDownloadDatabasePath()
{
    return joinPath(places::dataFolder(), "DownloadEvents.sqlite");
}

} // namespace orvane
