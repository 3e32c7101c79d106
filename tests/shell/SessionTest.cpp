#include "app/base/AppNotifications.h"
#include "app/base/QVISession.h"
#include "app/base/QVLActivityTracker.h"
#include "app/shell/SingleInstance.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>

#include <sqlite3.h>

namespace orvane::test {
namespace {

TEST(ActivityTracker, AnUnpairedEndDoesNotBlockQuittingForGood)
{
    const QVLActivityTracker tracker;
    std::vector<std::uint64_t> counts;
    for (const bool hasStarted : {false, true, true, false, false, false}) {
        postActivityStatus(hasStarted);
        counts.push_back(tracker.activeProcesses());
    }
    EXPECT_THAT(counts, testing::ElementsAre(0, 1, 2, 1, 0, 0));
}

TEST(Session, TheVersionNamesTheChannel)
{
    const std::pair<const char*, const char*> cases[] = {{"2.5a3", "Alpha"},
                                                         {"2.5b1", "Beta"},
                                                         {"2.5β2", "Beta"},
                                                         {"2.5 beta", "Alpha"},
                                                         {"", "Release"}};
    for (const auto& [version, releaseType] : cases) {
        QCoreApplication::setApplicationVersion(version);
        EXPECT_EQ(QVISession().releaseType(), releaseType) << version;
    }
}

TEST(Session, ReadsOurLatestDownload)
{
    const TemporaryFolder folder;
    QVISession session;
    session.startSession(folder.write("damaged", "no database"));
    EXPECT_EQ(session.downloadReference(), "UNDEFINED");

    sqlite3* database = nullptr;
    sqlite3_open((folder / "events").c_str(), &database);
    sqlite3_exec(
        database,
        "CREATE TABLE LSQuarantineEvent (LSQuarantineTimeStamp, LSQuarantineDataURLString, LSQuarantineOriginURLString);"
        "INSERT INTO LSQuarantineEvent VALUES (10, 'https://example.org/Orvane.zip?ref=old', ''),"
        "(20, 'https://example.org/orvane-1.zip?ref=news&week=12', ''),"
        "(30, 'https://example.org/other.zip?ref=other', '')",
        nullptr, nullptr, nullptr);
    sqlite3_close(database);

    session.startSession(folder / "events");
    EXPECT_EQ(session.downloadReference(), "news");
    EXPECT_EQ(session.downloadWeek(), "12");
    EXPECT_EQ(session.downloadDate(), QDateTime({2001, 1, 1}, {0, 0, 20}, Qt::UTC));
}

TEST(SingleInstance, ALaterLaunchHandsOverOrWaitsForTheEnd)
{
    using enum SingleInstance::Outcome;
    auto running = std::make_unique<SingleInstance>();
    ASSERT_EQ(running->claim({}), first);
    QByteArrayList received;
    QObject::connect(running.get(), &SingleInstance::launched,
                     [&](const auto& urls) { received += urls; });

    // As from cron, which has no runtime folder.
    qunsetenv("XDG_RUNTIME_DIR");
    runOffMainThread([] {
        EXPECT_EQ(SingleInstance().claim({"orvane://open", "b\xFF"}), handedOver);
    });
    EXPECT_EQ(received, (QByteArrayList{"orvane://open", "b\xFF"}));

    running->stopListening();
    const std::jthread relaunch([] { EXPECT_EQ(SingleInstance().claim({}), first); });
    running.reset();
}

} // namespace
} // namespace orvane::test
