#include "tapekit/catalog/CatalogFaults.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/CatalogState.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/catalog/UnfinishedVersions.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"
#include "tests/catalog/Elements.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <fmt/core.h>

#include <QLocale>

#include <csignal>
#include <unistd.h>

namespace orvane::test {
namespace {

using Lines = std::vector<std::string>;
using catalog::TapeCatalog;
using Kind = catalog::CatalogState::Kind;
namespace faults = catalog::faults;

/// A tape of folders of files, its catalogue written once, and the means to break the next write
/// as a kill or a full disk would.
class CatalogFaults : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(succeeded(QVLCatalogManager::initCatalogRoot()));
        for (int folder = 0; folder < 30; ++folder) {
            for (int file = 0; file < 10; ++file)
                tape.write(fmt::format("F{}/clip {}.mov", folder, file));
        }
        ASSERT_TRUE(rewrite(catalogs).isWhole());
        before = elementsOf(path(), {.folderTimes = false});
        ASSERT_EQ(before.size(), 330U);
        // What the tape holds at its next mount.
        for (int file = 0; file < 50; ++file)
            tape.write(fmt::format("New/clip {}.mov", file));
    }

    void TearDown() override { catalogs.faults().clear(); }

    static TapeCatalog& catalogueIn(catalog::TapeCatalogs& in)
    {
        return in.forTape({.name = "Demo", .barcode = "SIM001"});
    }
    std::string path() { return catalogueIn(catalogs).path(); }

    std::unique_ptr<QVTLTFSSelectableFileItem> tree() const
    {
        auto read = QVTLTOTapeContentEnumerator(tape.path(), {}, {}, {}).readTree();
        EXPECT_TRUE(read);
        return read ? std::move(*read) : nullptr;
    }

    catalog::CatalogWrite rewrite(catalog::TapeCatalogs& in) const
    {
        auto written = catalogueIn(in).rewrite(catalog::CatalogSnapshot(*tree()), {});
        EXPECT_TRUE(written);
        return written ? *std::move(written) : catalog::CatalogWrite();
    }

    /// Runs the write of a mount ("rewrite") or an archive ("update") in a program of its own
    /// that is killed at the n-th element it writes, as the program is when it is killed, and
    /// returns once it has been.
    void killedAt(std::size_t element, const std::string& write) const
    {
        killedAt(std::to_string(element), write);
    }
    /// The same at a moment of the swap: "into-history" or "between-renames".
    void killedAt(const std::string& moment, const std::string& write) const
    {
        const auto ran =
            runProcess({places::programFolder() + "/write-until-killed",
                        {QVLCatalogManager::catalogsRootPath(), tape.path(), write, moment}});
        ASSERT_TRUE(succeeded(ran));
        ASSERT_EQ(ran->exit.signal, SIGKILL) << "not killed: " << ran->standardError;
    }

    /// The versions in the history, each by its elements.
    std::vector<Lines> history()
    {
        std::vector<Lines> versions;
        const std::string folder = catalog::historyPath(path());
        for (const std::string& name : listDirectory(folder).value_or(Lines()))
            versions.push_back(elementsOf(joinPath(folder, name), {.folderTimes = false}));
        return versions;
    }

    std::string workFolder() const
    {
        return joinPath(QVLCatalogManager::catalogsRootPath(),
                        std::string(catalog::kUnfinishedVersionsName));
    }

    const TemporaryFolder tape;
    catalog::TapeCatalogs catalogs;
    Lines before;
};

TEST_F(CatalogFaults, AKillInAMountsRewriteLeavesTheWholeCatalogueAndNoHalfOneBecomesAVersion)
{
    catalogueIn(catalogs).finish();
    killedAt(200, "rewrite");

    EXPECT_EQ(elementsOf(path(), {.folderTimes = false}), before)
        << "the catalogue as it was stands whole in its place";
    EXPECT_TRUE(history().empty());

    // The next start: the mount's rewrite goes through, and only whole states are versions.
    catalog::TapeCatalogs next;
    next.recover();
    EXPECT_TRUE(rewrite(next).isWhole());
    EXPECT_EQ(elementsOf(path(), {.folderTimes = false}).size(), 330U + 51U);
    EXPECT_THAT(history(), testing::ElementsAre(before));
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, AKillInAnArchivesUpdateMakesNoVersionOfTheHalfUpdatedCatalogue)
{
    catalogueIn(catalogs).finish();
    killedAt(20, "update");
    const Lines half = elementsOf(path(), {.folderTimes = false});
    ASSERT_NE(half, before);

    catalog::TapeCatalogs next;
    next.recover();
    const auto root = tree();
    EXPECT_EQ(catalogueIn(next).state().kind, Kind::CutShort) << "said before anything is written";
    const auto updated = catalogueIn(next).update(*root, {root->path()}, {}, {});
    ASSERT_TRUE(updated);
    EXPECT_EQ(catalogueIn(next).state().kind, Kind::CutShort)
        << "an update on a half one cannot make it whole";
    EXPECT_TRUE(catalogueIn(next).state().describe().contains("when the program ended"));
    EXPECT_TRUE(rewrite(next).isWhole());
    EXPECT_TRUE(catalogueIn(next).state().isWhole());
    catalogueIn(next).finish();
    for (const Lines& version : history())
        EXPECT_EQ(version, before) << "no version holds a state that the tape never had";
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, AMountOnAFullDiskLeavesTheCatalogueAsItWasAndSaysItIsNotWrittenAnew)
{
    catalogueIn(catalogs).finish();
    const Lines whole = elementsOf(path(), {.inodes = true});
    const ino_t folder = linkStatus(path())->st_ino;
    tape.write("Day/what?.mov");
    const std::vector<std::vector<faults::Fault>> fullDisks = {
        {{.write = faults::Write::Element, .at = 300, .error = ENOSPC}},
        {{.write = faults::Write::Element, .at = 2, .error = EDQUOT}},
        // The full disk comes after more names that it cannot hold than a write lists.
        {{.write = faults::Write::Element, .error = EINVAL, .name = "clip 0.mov"},
         {.write = faults::Write::Element, .error = EINVAL, .name = "clip 1.mov"},
         {.write = faults::Write::Element, .at = 250, .error = ENOSPC}},
    };
    for (const auto& fullDisk : fullDisks) {
        SCOPED_TRACE(fullDisk.back().error);
        catalogs.faults().inject(fullDisk);
        const auto written = rewrite(catalogs);
        catalogs.faults().clear();

        ASSERT_EQ(written.lackCount(), 1U);
        EXPECT_EQ(written.lacks().front().path, "") << "the catalogue as a whole";
        EXPECT_TRUE(written.lacks().front().error.isPosix(fullDisk.back().error));
        EXPECT_FALSE(written.versionMissed);
        EXPECT_EQ(elementsOf(path(), {.inodes = true}), whole)
            << "the catalogue as it was stands in its place, untouched";
        EXPECT_EQ(linkStatus(path())->st_ino, folder);
        EXPECT_TRUE(history().empty()) << "it is no earlier version: it is still the catalogue";
        EXPECT_FALSE(itemExists(workFolder())) << "the half one is gone";
    }
}

TEST_F(CatalogFaults, AFirstMountOnAFullDiskKeepsWhatItWroteAndNamesWhatItLacks)
{
    catalog::TapeCatalog& fresh = catalogs.forTape({.name = "Fresh", .barcode = "SIM009"});
    catalogs.faults().inject({.write = faults::Write::Element, .at = 300, .error = ENOSPC});
    const auto written = fresh.rewrite(catalog::CatalogSnapshot(*tree()), {});
    ASSERT_TRUE(written);

    EXPECT_FALSE(written->isUpToDate());
    EXPECT_EQ(written->lackCount(), 330U + 51U - 299U);
    EXPECT_EQ(written->lacks().size(), catalog::CatalogWrite::kListedLacks);
    EXPECT_TRUE(written->describeLacks().contains("No space left on device"))
        << written->describeLacks().toStdString();
    EXPECT_EQ(elementsOf(fresh.path(), {.folderTimes = false}).size(), 299U);
    EXPECT_FALSE(itemExists(catalog::historyPath(fresh.path())));
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, AnElementThatTheFileSystemCannotHoldIsNamed)
{
    tape.write("Day/what?.mov");
    catalogs.faults().inject(
        {.write = faults::Write::Element, .error = EINVAL, .name = "what?.mov"});
    const auto written = rewrite(catalogs);

    ASSERT_EQ(written.lackCount(), 1U);
    EXPECT_EQ(written.lacks().front().path, "Day/what?.mov");
    EXPECT_EQ(written.describeLacks(),
              "The catalogue lacks an item of the tape (Invalid argument): Day/what?.mov");
    EXPECT_TRUE(itemExists(path() + "/New/clip 0.mov")) << "the rest of the tape is swapped in";
    EXPECT_THAT(history(), testing::ElementsAre(before));
}

TEST_F(CatalogFaults, EveryWriteMovesTheCataloguesTimeSoThatItsVersionIsNamedWhenItWasMade)
{
    ASSERT_TRUE(rewrite(catalogs).isWhole());
    const timespec old[] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path().c_str(), old, 0), 0);
    const time_t start = ::time(nullptr);
    // Only a folder below the root changes, which leaves the root's own time as it was.
    tape.write("F1/added.mov");
    const auto root = tree();
    const auto updated = catalogueIn(catalogs).update(*root, {root->path(), tape / "F1"}, {}, {});
    ASSERT_TRUE(updated && updated->isUpToDate());
    EXPECT_TRUE(itemExists(path() + "/F1/added.mov"));
    EXPECT_GE(linkStatus(path())->st_mtime, start);
}

TEST_F(CatalogFaults, AMountThatCannotKeepItsVersionSaysWhereTheHistoryIsAndWhatToDo)
{
    catalogs.faults().inject({.write = faults::Write::IntoHistory, .error = EXDEV});
    const auto written = rewrite(catalogs);

    ASSERT_TRUE(written.versionMissed);
    EXPECT_TRUE(written.isUpToDate());
    const QString words = catalog::describeVersionMissed(*written.versionMissed, path());
    EXPECT_TRUE(words.contains(toQString(catalog::historyPath(path()))));
    EXPECT_TRUE(words.contains("on the same disk")) << words.toStdString();
    EXPECT_EQ(elementsOf(path(), {.folderTimes = false}).size(), 330U + 51U);
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, TheNextStartCompletesASwapAndRemovesEveryLeftoverOfAnyTape)
{
    catalogueIn(catalogs).finish();
    const std::string root = QVLCatalogManager::catalogsRootPath();
    const std::string other = joinPath(root, "Other (SIM002)");
    // A swap cut between its two renames: the old catalogue set aside, the new one whole.
    ASSERT_TRUE(createDirectories(workFolder() + "/set aside"));
    ASSERT_EQ(::rename(path().c_str(), (workFolder() + "/set aside/Demo (SIM001)").c_str()), 0);
    writeFile(workFolder() + "/writing/Demo (SIM001)/New/clip.mov");
    writeFile(workFolder() + "/swapping/Demo (SIM001)");
    // A version of a tape since renamed, a rewrite cut short, and an older build's leftover.
    writeFile(workFolder() + "/versions/Renamed (SIM003)/F1/clip.mov");
    writeFile(workFolder() + "/writing/Other (SIM002)/half.mov");
    writeFile(workFolder() + "/Erased (SIM004)/clip.mov");
    writeFile(workFolder() + "/updating/Renamed (SIM003)");

    catalog::TapeCatalogs next;
    next.recover();

    EXPECT_THAT(elementsOf(path(), {.folderTimes = false}), testing::SizeIs(2));
    EXPECT_TRUE(itemExists(path() + "/New/clip.mov")) << "the new catalogue is put in place";
    EXPECT_THAT(history(), testing::ElementsAre(before));
    EXPECT_FALSE(itemExists(other));
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, WhatACatalogueLacksIsKeptUntilAMountWritesItWholeAndOutlivesTheProgram)
{
    // A first mount on a full disk: what it wrote stands, and it lacks the rest.
    TapeCatalog& fresh = catalogs.forTape({.name = "Fresh", .barcode = "SIM009"});
    EXPECT_EQ(fresh.state().kind, Kind::None);
    catalogs.faults().inject({.write = faults::Write::Element, .at = 300, .error = ENOSPC});
    ASSERT_TRUE(fresh.rewrite(catalog::CatalogSnapshot(*tree()), {}));
    catalogs.faults().clear();
    const std::size_t lacking = 330U + 51U - 299U;
    EXPECT_EQ(fresh.state().kind, Kind::Lacking);
    EXPECT_EQ(fresh.state().lackCount(), lacking);
    EXPECT_TRUE(fresh.state().whatToDo().contains("Make room")) << "the disk was full";

    // An archive that misses one more item: all that the catalogue lacks is counted, not only
    // what this archive missed, and nothing of a catalogue that is not whole becomes a version.
    tape.write("Later/a.mov");
    tape.write("Later/b.mov");
    catalogs.faults().inject({.write = faults::Write::Element, .error = EINVAL, .name = "b.mov"});
    const auto root = tree();
    const auto updated = fresh.update(*root, {root->path()}, {}, {});
    catalogs.faults().clear();
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->lackCount(), 1U) << "the update says what it missed itself";
    EXPECT_EQ(fresh.state().lackCount(), lacking + 1);
    EXPECT_FALSE(updated->version) << "no version of a catalogue that is not whole";

    {
        const LogSpy console;
        catalog::TapeCatalogs next;
        next.recover();
        EXPECT_TRUE(console.contains("The catalogue “Fresh (SIM009)” is incomplete. The catalogue "
                                     "lacks"))
            << "said at start-up: " << console.lines().join('\n').toStdString();
        const auto again = next.forTape({.name = "Fresh", .barcode = "SIM009"}).state();
        EXPECT_EQ(again, fresh.state()) << "the state outlives the program";
        EXPECT_TRUE(
            again.describe().contains(QString("lacks %1 items of the tape").arg(lacking + 1)))
            << again.describe().toStdString();
    }

    ASSERT_TRUE(fresh.rewrite(catalog::CatalogSnapshot(*tree()), {}));
    EXPECT_TRUE(fresh.state().isWhole()) << "a mount that writes it whole clears the state";
    fresh.finish();
    EXPECT_FALSE(itemExists(catalog::historyPath(fresh.path())))
        << "the lacking one it replaced is no version";
    EXPECT_FALSE(itemExists(
        joinPath(QVLCatalogManager::catalogsRootPath(), std::string(catalog::kCatalogStatesName))));
}

TEST_F(CatalogFaults, AnUpdateThatMakesAFolderAgainMendsWhatWasLackingInIt)
{
    tape.write("Day/what?.mov");
    tape.write("Day/ok.mov");
    catalogs.faults().inject({.write = faults::Write::Element, .error = EINVAL, .name = "Day"});
    ASSERT_FALSE(rewrite(catalogs).isUpToDate());
    catalogs.faults().clear();
    ASSERT_EQ(catalogueIn(catalogs).state().lackCount(), 3U) << "the folder and its two files";

    // The archive writes into the root, whose folders it walks: the missing one is made anew.
    tape.write("Day/new.mov");
    const auto root = tree();
    ASSERT_TRUE(catalogueIn(catalogs).update(*root, {root->path()}, {}, {}));
    EXPECT_TRUE(catalogueIn(catalogs).state().isWhole())
        << catalogueIn(catalogs).state().describe().toStdString();
    EXPECT_TRUE(itemExists(path() + "/Day/new.mov"));
}

TEST_F(CatalogFaults, AKillBetweenTheExchangeAndTheMoveIntoTheHistoryKeepsTheOldCatalogue)
{
    catalogueIn(catalogs).finish();
    killedAt("into-history", "rewrite");
    ASSERT_TRUE(itemExists(workFolder() + "/writing/Demo (SIM001)")) << "killed at that moment";

    catalog::TapeCatalogs next;
    next.recover();
    EXPECT_EQ(elementsOf(path(), {.folderTimes = false}).size(), 330U + 51U) << "the new one";
    EXPECT_THAT(history(), testing::ElementsAre(before)) << "the old whole one is its version";
    EXPECT_TRUE(catalogueIn(next).state().isWhole());
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, ASwapOfTwoRenamesIsFinishedAfterAKillAndUndoneWhenTheSecondFails)
{
    catalogueIn(catalogs).finish();
    killedAt("between-renames", "rewrite");
    ASSERT_FALSE(itemExists(path())) << "killed with the place empty";
    {
        catalog::TapeCatalogs next;
        next.recover();
        EXPECT_EQ(elementsOf(path(), {.folderTimes = false}).size(), 330U + 51U);
        EXPECT_THAT(history(), testing::ElementsAre(before));
        EXPECT_TRUE(catalogueIn(next).state().isWhole());
    }

    const Lines whole = elementsOf(path(), {.inodes = true});
    tape.write("More/clip.mov");
    catalogs.faults().inject({{.write = faults::Write::Exchange, .error = EINVAL},
                              {.write = faults::Write::PutInPlace, .error = EIO}});
    const auto written = rewrite(catalogs);
    catalogs.faults().clear();
    ASSERT_EQ(written.lackCount(), 1U);
    EXPECT_TRUE(written.lacks().front().error.isPosix(EIO));
    EXPECT_FALSE(written.versionMissed) << "the old one is back in its place";
    EXPECT_EQ(elementsOf(path(), {.inodes = true}), whole);
    EXPECT_TRUE(catalogueIn(catalogs).state().isWhole());
    EXPECT_TRUE(
        catalog::describeNotWritten(written.lacks().front().error, catalogueIn(catalogs).state())
            .contains("as it was when it was last written"));
    EXPECT_FALSE(itemExists(workFolder()));
}

TEST_F(CatalogFaults, TheWordsOfACatalogueNotWrittenAnewFollowItsState)
{
    Error full = Error::posix(ENOSPC);
    catalog::CatalogState lacking;
    lacking.kind = Kind::Lacking;
    lacking.lacks.addLack("F1/clip 1.mov", full, 27'044);
    const std::vector<std::pair<catalog::CatalogState, std::string>> cases = {
        {{.kind = Kind::Whole}, "shows the tape as it was when it was last written"},
        {lacking, "lacks " + QLocale().toString(27'044).toStdString() + " items of the tape"},
        {{.kind = Kind::CutShort}, "when the program ended"},
        {{.kind = Kind::None}, "There is no catalogue of this tape"},
    };
    for (const auto& [state, words] : cases) {
        const QString said = catalog::describeNotWritten(full, state);
        EXPECT_TRUE(said.contains(toQString(words))) << said.toStdString();
        EXPECT_EQ(said.contains("last written"), state.isWhole()) << said.toStdString();
    }
}

TEST_F(CatalogFaults, ALackingCatalogueKeepsItsStateThroughARenameAndIsNoVersionWhenRetired)
{
    tape.write("Day/what?.mov");
    catalogs.faults().inject(
        {.write = faults::Write::Element, .error = EINVAL, .name = "what?.mov"});
    ASSERT_FALSE(rewrite(catalogs).isUpToDate());
    catalogs.faults().clear();
    catalogueIn(catalogs).finish();

    ASSERT_TRUE(catalogs.renameCatalogFolder("SIM001", "Demo", "Renamed"));
    TapeCatalog& renamed = catalogs.forTape({.name = "Renamed", .barcode = "SIM001"});
    EXPECT_EQ(renamed.state().lackCount(), 1U);
    EXPECT_EQ(catalogueIn(catalogs).state().kind, Kind::None);
    {
        catalog::TapeCatalogs next;
        EXPECT_EQ(next.forTape({.name = "Renamed", .barcode = "SIM001"}).state().lackCount(), 1U);
    }

    ASSERT_TRUE(catalogs.retireCatalogsOfTape({.name = "Renamed", .barcode = "SIM001"}));
    EXPECT_FALSE(itemExists(renamed.path()));
    const auto versions = listDirectory(catalog::historyPath(renamed.path())).value_or(Lines());
    EXPECT_THAT(versions, testing::SizeIs(1)) << "only the whole one that the mount replaced";
    EXPECT_EQ(renamed.state().kind, Kind::None);
}

TEST(VersionOutcome, AFailureIsToldOnceWhetherItCameBeforeOrAfterTheWriteReturned)
{
    int told = 0;
    const auto tell = [&](const Error& error) {
        EXPECT_TRUE(error.isPosix(ENOSPC));
        ++told;
    };
    catalog::VersionOutcome early;
    early.fail(Error::posix(ENOSPC));
    EXPECT_EQ(early.reportFailure(tell), Error::posix(ENOSPC));
    early.end(posixFailure(ENOSPC));

    catalog::VersionOutcome late;
    EXPECT_EQ(late.reportFailure(tell), std::nullopt);
    late.fail(Error::posix(ENOSPC));
    late.end(posixFailure(ENOSPC));

    catalog::VersionOutcome kept;
    EXPECT_EQ(kept.reportFailure(tell), std::nullopt);
    kept.end(std::string("the version"));
    EXPECT_EQ(told, 1);
}

TEST(CatalogNames, NoTapeTakesANameThatTheCatalogueRootKeepsForItself)
{
    for (const QString name : {".unfinished versions", ".catalogue states", ".pruned"})
        EXPECT_NE(QVLCatalogManager::catalogFolderWithName(name, {}), name.toStdString());
    EXPECT_EQ(QVLCatalogManager::catalogFolderWithName(".unfinished versions", "B"),
              ".unfinished versions (B)");
}

} // namespace
} // namespace orvane::test
