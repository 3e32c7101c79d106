#include "engine/record/TransferSession.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/engine/TransferFixture.h"

#include <QXmlStreamReader>

#include <fmt/format.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What must survive the round trip, for each leaf below the folder.
std::map<std::string, std::string> leavesOf(const std::string& folder)
{
    std::map<std::string, std::string> leaves;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        std::string what = "folder";
        if (S_ISLNK(status.st_mode))
            what = "link to " + *readLink(path);
        else if (S_ISREG(status.st_mode))
            what = fmt::format("file {:x}", std::hash<std::string>()(*readFile(path)));
        else if (!listDirectory(path)->empty())
            return;
        const auto name = QString::fromStdString(*pathRelativeTo(path, folder));
        leaves[name.normalized(QString::NormalizationForm_C).toStdString()] =
            fmt::format("{} at {}", what, status.st_mtime);
    });
    return leaves;
}

void giveEachItemItsOwnDate(const std::string& folder)
{
    time_t date = 1'500'000'000;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat&, bool&) {
        date += 1000;
        const timespec times[] = {{date, 0}, {date, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    });
}

/// The digests of a hash list, by file.
std::map<std::string, std::string> hashesIn(const std::string& path, const QString& algorithm)
{
    std::map<std::string, std::string> hashes;
    QXmlStreamReader xml(QByteArray::fromStdString(readFile(path).value_or("")));
    std::string file;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"file")
            file = xml.readElementText().toStdString();
        else if (xml.name() == algorithm)
            hashes[file] = xml.readElementText().toStdString();
    }
    EXPECT_FALSE(xml.hasError());
    return hashes;
}

struct Algorithm {
    const char* name;
    const char* tool;
};

class RoundTrip : public TransferFixture, public testing::WithParamInterface<Algorithm> {};

TEST_P(RoundTrip, AMixedTreeComesBackAsItWas)
{
    UserDefaults::standard().setValue("ChecksumType", GetParam().name);
    source.write("Day 1/empty.txt");
    source.write("Day 1/A/clip.mov", randomBytes(5'300'000));
    source.write("Day 1/50%: really?.txt", "odd");
    source.write("Day 1/cafe\u0301/menu.txt", "decomposed");
    source.write("Day 1/🎬 %41 *?<>\"|\\:^.txt", "every character that is encoded");
    ASSERT_TRUE(createDirectories(source / "Day 1/nothing here"));
    ASSERT_EQ(::symlink("A/clip.mov", (source / "Day 1/relative").c_str()), 0);
    ASSERT_EQ(::symlink("/no/such/place", (source / "Day 1/dangling").c_str()), 0);
    giveEachItemItsOwnDate(source.path());
    startWithTape();

    const auto& archived = archive({source / "Day 1"});

    ASSERT_EQ(archived.state, State::Success) << archived.log.toStdString();
    EXPECT_FALSE(library().drive().loaded);
    for (const auto* path : {"Day 1/A/clip.mov", "Day 1/🎬 %41 *?<>\"|\\:^.txt"}) {
        EXPECT_TRUE(
            itemExists(joinPath(QVLCatalogManager::catalogPathForTape("Demo", "SIM001"), path)))
            << path;
    }
    // The log doubles a backslash, so that no two names print alike.
    for (const auto* name : {"empty.txt", "clip.mov", "50%: really?.txt", "menu.txt",
                             "🎬 %41 *?<>\"|\\\\:^.txt", "nothing here", "relative", "dangling"})
        EXPECT_TRUE(archived.logSection("Transferred items").contains(name)) << name;

    rig().changeTape(kTape);
    const auto hashes = hashesIn(archived.hashListPath, GetParam().name);
    EXPECT_EQ(hashes.size(), 5);
    for (const auto& [file, hash] : hashes) {
        const auto run =
            runProcess({GetParam().tool, {joinPath(rig().drive()->mountPath(), file)}});
        ASSERT_TRUE(succeeded(run));
        EXPECT_THAT(run->standardOutput, testing::StartsWith(hash + " ")) << file;
    }

    EXPECT_EQ(retrieve({"Day 1"}).state, State::Success);
    EXPECT_EQ(leavesOf(destination.path()), leavesOf(source.path()));
}

INSTANTIATE_TEST_SUITE_P(Engine, RoundTrip,
                         testing::Values(Algorithm{"md5", "md5sum"},
                                         Algorithm{"xxhash64be", "xxh64sum"}),
                         [](const auto& test) { return test.param.name; });

class PlanSize : public TransferFixture, public testing::WithParamInterface<int> {};

TEST_P(PlanSize, ArrivesWhole)
{
    for (int number = 0; number < GetParam(); ++number)
        source.write(fmt::format("frames/{:05}", number));
    startWithTape();

    const auto& archived = archive({source / "frames"});

    EXPECT_EQ(archived.state, State::Success);
    EXPECT_EQ(library().storedFiles(kTape).size(), GetParam());
    EXPECT_EQ(hashesIn(archived.hashListPath, "xxhash64be").size(), GetParam());
    EXPECT_TRUE(waitUntil(
        [] { return listDirectory(ContentSegments::contentSegmentBinariesDirectory())->empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Engine, PlanSize, testing::Values(9'999, 10'000, 10'001),
                         testing::PrintToStringParamName());

using Transfer = TransferFixture;

TEST_F(Transfer, FailsWhenItsPlanCannotBeSaved)
{
    startWithTape();
    ContentSegments::tearDownContentSegmentBinariesDirectory();
    writeFile(ContentSegments::contentSegmentBinariesDirectory());

    const auto& archived = archive({source.write("a.mov", "a")});

    EXPECT_EQ(archived.state, State::Failed);
    EXPECT_TRUE(archived.detail.contains("Not a directory"));
}

TEST_F(Transfer, WritesTheIndexAlsoWhenTheTapeStaysMounted)
{
    keepTapesMounted();
    startWithTape();

    EXPECT_EQ(archive({source.write("a.mov", "a")}, "New/Deeper").state, State::Success);

    EXPECT_TRUE(rig().drive()->isMounted());
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"New/Deeper/a.mov", "a"}}));
}

TEST_F(Transfer, FindsDuplicatesInADestinationThatIsAnOnlyChild)
{
    keepTapesMounted();
    startWithTape();
    const auto file = source.write("a.mov", "a");
    ASSERT_EQ(archive({file}, "Only/Child").state, State::Success);

    const auto& repeated = archive({file}, "Only/Child");

    EXPECT_EQ(repeated.state, State::CancelledWithReason);
    EXPECT_EQ(repeated.detail, "Already transferred.");
    EXPECT_THAT(repeated.controller->transferLogFilePath(), IsEmpty());
}

TEST_F(Transfer, ShowsEveryStateAndReportsThemToTheConnectService)
{
    struct Session : TransferSession {
        std::vector<QVITransferNode::Values> reports;

        void startTransferGroup(const QVITransferNodeGroup& group) override
        {
            group.transferNodes.at(0)->startObservingStateUpdate(
                [this](const auto& values) { reports.push_back(values); });
        }
    };
    const auto session = std::make_shared<Session>();
    TransferSession::install(session);
    const auto uninstall = qScopeGuard([] { TransferSession::install(nullptr); });
    UserDefaults::standard().setValue(QVIDefaultsConnectNotifications, true);
    startWithTape();

    const auto& archived = archive({source.write("a.mov", randomBytes(6'000'000))});

    using enum QVLTransferState;
    EXPECT_THAT(archived.states,
                ElementsAre(ReadingDisk, AnalyzingTransfer, TestDriveMounted, Indexing, Preparing,
                            Copying, Verifying, UpdateTapeCatalog, Unmounting, ClarivoAnalysis,
                            Unloading, CreateTransferLog, CreateMHL, Success));
    EXPECT_EQ(archived.controller->verifyCompletedUnitCount(), 6'000'000);
    EXPECT_EQ(archived.controller->transferInfo(), nullptr);
    EXPECT_EQ(session->reports.front().state, Ready);
    EXPECT_EQ(session->reports.back().state, Success);
    EXPECT_EQ(session->reports.back().totalUnitCount, 18'000'000);
    EXPECT_EQ(session->reports.back().destinationKind, "lto");
}

TEST_F(Transfer, ScoresAClarivoTapeAndReturnsItToAFreeSlot)
{
    start({.drives = {{.changer = sim::ChangerDescription{}}},
           .cartridges = {
               {.barcode = kTape, .place = sim::inSlot(2), .volumeName = "Demo", .clarivo = true},
               {.barcode = "SIM002L8"}}});
    ASSERT_TRUE(succeeded(rig().driveRig().move(rig().drive(), sim::inSlot(2), sim::inDrive())));
    rig().mount();
    library().insert("SIM002L8", sim::inSlot(2));

    const auto& archived = archive({source.write("a.mov", "a")});

    EXPECT_EQ(archived.state, State::Success);
    EXPECT_TRUE(archived.log.contains("Clarivo Score:"));
    EXPECT_EQ(library().cartridge(kTape).place, sim::inSlot(3));
}

TEST_F(Transfer, ReturnsOnlyItsOwnDrivesTapeInALibraryOfTwo)
{
    const QString other = "SIM002L8";
    start({.drives = {{.changer = sim::ChangerDescription{}}, {.inChangerOf = 0}},
           .cartridges = {{.barcode = kTape, .place = sim::inSlot(2), .volumeName = "Demo"},
                          {.barcode = other, .place = sim::inSlot(4), .volumeName = "Other"}}});
    DriveRig& drives = rig().driveRig();
    ASSERT_TRUE(succeeded(drives.move(rig().drive(0), sim::inSlot(2), sim::inDrive(0))));
    ASSERT_TRUE(succeeded(drives.move(rig().drive(1), sim::inSlot(4), sim::inDrive(1))));
    rig().mount(1);

    const auto& archived = rig().finish(rig().queueArchive({source.write("a.mov", "a")}, {}, 1));

    EXPECT_EQ(archived.state, State::Success);
    EXPECT_EQ(library().cartridge(other).place, sim::inSlot(4));
    EXPECT_EQ(library().cartridge(kTape).place, sim::inDrive(0));
}

} // namespace
} // namespace orvane::test
