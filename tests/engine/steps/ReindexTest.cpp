#include "platform/Queues.h"
#include "platform/Text.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/UnfinishedVersions.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tests/engine/steps/StepsFixture.h"

#include <fmt/format.h>

namespace orvane::test {
namespace {

using Lines = std::vector<std::string>;

void describe(const QVTLTFSFileItem& item, Lines& lines)
{
    const struct stat status = item.status();
    lines.push_back(fmt::format(
        "{} | {} | mode {:o} size {} mtime {}.{} atime {} | {}{}", item.encodedPath(), item.name(),
        status.st_mode, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec,
        status.st_atim.tv_sec, item.isHidden() ? "hidden " : "", item.errorNumber()));
    for (const auto* child : item.children())
        describe(*child, lines);
}

/// Every node of the drive's tree in its order, with all that a walk gives it.
Lines treeOf(const QVTLTODrive& drive)
{
    Lines lines;
    describe(*drive.rootFileItem(), lines);
    return lines;
}

/// Every element of a catalogue folder, with its kind, date and target, and with `inodes` each
/// file's and link's inode.
Lines catalogueAt(const std::string& folder, bool inodes = false)
{
    Lines lines;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        const std::string kind = S_ISLNK(status.st_mode)   ? "link to " + *readLink(path)
                                 : S_ISDIR(status.st_mode) ? "folder"
                                                           : "file";
        const auto inode = inodes && !S_ISDIR(status.st_mode) ? status.st_ino : 0;
        // Reading a folder changes its access time.
        lines.push_back(fmt::format("{} | {} | {} | {}", *pathRelativeTo(path, folder), kind,
                                    status.st_mtime, inode));
    });
    std::ranges::sort(lines);
    return lines;
}

class Reindex : public StepsFixture {
protected:
    std::string cataloguePath()
    {
        return QVLCatalogManager::catalogPathForTape(rig().drive()->name(),
                                                     rig().drive()->barcode());
    }

    /// The history's versions, once those that are being made are there.
    Lines versions()
    {
        waitForBackgroundWork();
        auto names = listDirectory(catalog::historyPath(cataloguePath())).value_or(Lines());
        std::ranges::sort(names);
        return names;
    }

    void dateCatalogue(time_t date)
    {
        const timespec times[] = {{date, 0}, {date, 0}};
        EXPECT_EQ(::utimensat(AT_FDCWD, cataloguePath().c_str(), times, 0), 0);
    }

    /// Archives as a later moment would: the catalogue was last changed at `date`, which names the
    /// version that the archive takes. Returns the catalogue as it was, and the new version's path.
    std::pair<Lines, std::string> archiveLater(const Paths& sources, time_t date,
                                               const std::string& folderOnTape = {},
                                               const std::string& suffix = {})
    {
        dateCatalogue(date);
        Lines before = catalogueAt(cataloguePath());
        const Lines earlier = versions();
        m_last = &archive(sources, folderOnTape);
        Lines added;
        std::ranges::set_difference(versions(), earlier, std::back_inserter(added));
        EXPECT_EQ(added.size(), 1U) << "the catalogue as it was is kept in the history";
        const QString stamp = QDateTime::fromSecsSinceEpoch(date).toString("yyyyMMddHHmmss");
        EXPECT_THAT(added, testing::ElementsAre(lastPathComponent(cataloguePath()) + '.'
                                                + stamp.toStdString() + suffix));
        const std::string version = joinPath(catalog::historyPath(cataloguePath()),
                                             added.empty() ? std::string() : added.front());
        return {std::move(before), version};
    }

    const WatchedTransfer& lastTransfer() const { return *m_last; }

    std::string unfinishedVersions() const
    {
        return joinPath(QVLCatalogManager::catalogsRootPath(),
                        std::string(catalog::kUnfinishedVersionsName));
    }

    /// Checks that the archive's tree and catalogue are those that a walk of the whole tape makes,
    /// and that the archive walked less than that.
    void expectAsAfterAWholeWalk(const std::string& what)
    {
        SCOPED_TRACE(what);
        const auto& drive = rig().drive();
        const Lines tree = treeOf(*drive);
        const Lines catalogue = catalogueAt(cataloguePath());
        const std::uint64_t walked = drive->indexCounter();

        Result<void> walkedWhole;
        runOffMainThread(
            [&] { walkedWhole = rig().manager().synchronousIndexAndCatalogDrive(drive); });
        ASSERT_TRUE(succeeded(walkedWhole));

        EXPECT_EQ(tree, treeOf(*drive));
        EXPECT_EQ(catalogue, catalogueAt(cataloguePath()));
        EXPECT_LT(walked, drive->indexCounter());
    }

private:
    const WatchedTransfer* m_last = nullptr;
};

TEST_F(Reindex, AfterAnArchiveTheTreeAndCatalogueAreThoseOfAWholeWalk)
{
    aged(source.write("Day/clip.mov", "new cut"));
    source.write("Day/50%: why?.txt", "encoded name");
    source.write("Day/.notes", "hidden");
    source.write("Day/take", "a file where the tape has a folder");
    source.write("Day/bad.mov", "cannot be written");
    source.write("Day/flipped.mov", randomBytes(4096));
    ASSERT_TRUE(createDirectories(source / "Day/empty"));
    ASSERT_EQ(::mkfifo((source / "Day/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("clip.mov", (source / "Day/link").c_str()), 0);

    Files onTheTape{{"Day/clip.mov", "first cut"},
                    {"Day/take/1.mov", "one"},
                    {"Day/take/deep/2.mov", "two"},
                    {"Day/kept.mov", "kept"}};
    for (int number = 0; number < 30; ++number)
        onTheTape[fmt::format("Earlier/Folder {}/clip {}.mov", number % 3, number)] = "old";
    startWithTape(onTheTape);
    library().failPath(kTape, "Day/bad.mov", sim::Operation::Close);
    library().flipStoredByte(kTape, "Day/flipped.mov", 100);

    const auto [asItWas, first] = archiveLater({source / "Day"}, kOldDate);

    library().clearFaults();
    ASSERT_EQ(lastTransfer().state, State::Warnings);
    EXPECT_THAT(listed(lastTransfer(), "Failed items"), testing::SizeIs(3));
    Lines setAside;
    for (const auto& [path, content] : library().storedFiles(kTape)) {
        if (path.find('-') != std::string::npos)
            setAside.push_back(path.substr(0, path.find('-')));
    }
    EXPECT_THAT(setAside, testing::ElementsAre("Day/clip", "Day/flipped", "Day/take", "Day/take"));
    EXPECT_EQ(catalogueAt(first), asItWas);
    expectAsAfterAWholeWalk("after adding, replacing, moving aside and failing items");

    // A later archive keeps the catalogue as it is now, and changes no version made before it.
    const Lines firstWithInodes = catalogueAt(first, true);
    source.write("Later/a.mov", "a");
    source.write("Later/deeper/b.mov", "b");
    const auto [beforeSecond, second] =
        archiveLater({source / "Later"}, kOldDate + 60, "Earlier/Folder 1/New");
    ASSERT_EQ(lastTransfer().state, State::Success);
    EXPECT_EQ(catalogueAt(second), beforeSecond);
    EXPECT_EQ(catalogueAt(first, true), firstWithInodes)
        << "a later archive leaves a version as it was";
    EXPECT_FALSE(itemExists(unfinishedVersions())) << "the work folder goes once it is empty";
    expectAsAfterAWholeWalk("after an archive into a folder deep in the tape");
}

TEST_F(Reindex, EveryArchiveKeepsAVersionOfItsOwnAlsoWithinTheSameSecond)
{
    startWithTape({{"Day/clip.mov", "first cut"}, {"Day/kept.mov", "kept"}, {"Else/x.mov", "x"}});
    source.write("Day/a.mov", "a");
    const std::string first = archiveLater({source / "Day"}, kOldDate).second;
    const Lines taken = catalogueAt(first, true);
    // The current catalogue shares the version's files; this replaces one of them.
    aged(source.write("Day/clip.mov", "second cut"));
    source.write("Day/b.mov", "b");

    const auto [before, second] = archiveLater({source / "Day"}, kOldDate, {}, " 2");

    ASSERT_EQ(lastTransfer().state, State::Success);
    EXPECT_EQ(catalogueAt(second), before) << "the state after the first archive is kept too";
    EXPECT_EQ(catalogueAt(first, true), taken);
    EXPECT_FALSE(itemExists(unfinishedVersions()));
    expectAsAfterAWholeWalk("after the second archive");
}

TEST_F(Reindex, AHistoryThatCannotBeMadeLeavesTheCatalogueUpToDateAndSaysSo)
{
    startWithTape({{"Day/clip.mov", "first cut"}, {"Else/x.mov", "x"}});
    const std::string history = catalog::historyPath(cataloguePath());
    ASSERT_FALSE(itemExists(history));
    writeFile(history, "a file where the history would be");
    source.write("Day/a.mov", "a");

    const auto& transfer = archive({source / "Day"});

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_TRUE(transfer.log.contains("its history doesn't keep it as it was before this archive"))
        << transfer.log.toStdString();
    EXPECT_TRUE(itemExists(cataloguePath() + "/Day/a.mov"));
    EXPECT_EQ(readFile(history), std::string("a file where the history would be"));
    // Nor does a mount's whole walk leave the catalogue behind.
    expectAsAfterAWholeWalk("without a history");
}

/// What the catalogue cannot hold, and what its history cannot keep, as a full disk, a file system
/// without some names or a history on another disk has it: the row and the log say so, and say
/// "up to date" only of a catalogue that is.
class ReindexFaults : public Reindex {
protected:
    void SetUp() override
    {
        Reindex::SetUp();
        startWithTape({{"Day/clip.mov", "first cut"}, {"Else/x.mov", "x"}});
    }
    void TearDown() override
    {
        rig().manager().catalogs().faults().clear();
        Reindex::TearDown();
    }

    const WatchedTransfer& archiveWith(catalog::faults::Fault fault)
    {
        rig().manager().catalogs().faults().inject(std::move(fault));
        return archive({source / "Day"});
    }
};

TEST_F(ReindexFaults, ACatalogueOnAFullDiskNamesWhatItLacksAndIsNotUpToDate)
{
    source.write("Day/New/a.mov", "a");
    const auto& transfer = archiveWith({.write = catalog::faults::Write::Element, .at = 1});

    EXPECT_EQ(transfer.state, State::Warnings);
    for (const QString& text : {transfer.detail, transfer.log}) {
        EXPECT_TRUE(text.contains("The catalogue lacks")) << text.toStdString();
        EXPECT_TRUE(text.contains("(No space left on device): Day/New")) << text.toStdString();
        EXPECT_FALSE(text.contains("up to date")) << text.toStdString();
    }
    EXPECT_FALSE(itemExists(cataloguePath() + "/Day/New"));
}

TEST_F(ReindexFaults, AnItemThatTheCataloguesFileSystemCannotHoldIsNamedInTheRow)
{
    source.write("Day/what?.mov", "a");
    const auto& transfer = archiveWith(
        {.write = catalog::faults::Write::Element, .error = EINVAL, .name = "what?.mov"});

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_TRUE(transfer.detail.contains("The catalogue lacks an item of the tape "
                                         "(Invalid argument): Day/what?.mov"))
        << transfer.detail.toStdString();
    EXPECT_THAT(listed(transfer, "Transferred items"), testing::Contains("Day/what?.mov"));
}

TEST_F(ReindexFaults, AnArchiveOverALackingCatalogueSaysAllThatItLacksAndWhatToDo)
{
    source.write("Day/what?.mov", "a");
    ASSERT_EQ(archiveWith(
                  {.write = catalog::faults::Write::Element, .error = EINVAL, .name = "what?.mov"})
                  .state,
              State::Warnings);
    rig().manager().catalogs().faults().clear();

    // The next archive misses nothing itself, over a catalogue that still lacks an item.
    source.write("Later/b.mov", "b");
    const auto& transfer = archive({source / "Later"});
    EXPECT_EQ(transfer.state, State::Warnings) << "no plain success over a lacking catalogue";
    for (const QString& text : {transfer.detail, transfer.log}) {
        EXPECT_TRUE(text.contains("The catalogue lacks an item of the tape (Invalid argument): "
                                  "Day/what?.mov"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Mount the tape to write its catalogue anew."))
            << text.toStdString();
    }
    EXPECT_TRUE(itemExists(cataloguePath() + "/Later/b.mov"));
    rig().manager().catalogs().forTape(rig().drive()->tapeIdentity()).finish();
    EXPECT_EQ(versions().size(), 1U) << "only the whole one before the first archive";
}

TEST_F(ReindexFaults, AVersionThatFailsInMidCopySaysSoInTheRow)
{
    source.write("Day/a.mov", "a");
    const auto& transfer = archiveWith({.write = catalog::faults::Write::VersionEntry});

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_TRUE(transfer.detail.contains(
        "The catalogue is up to date, but its history doesn't keep it as it was before this "
        "archive. The catalogue as it was is not kept in its history"))
        << transfer.detail.toStdString();
    EXPECT_TRUE(transfer.detail.contains("the disk of the catalogues is full"));
    EXPECT_TRUE(itemExists(cataloguePath() + "/Day/a.mov"));
    EXPECT_THAT(versions(), testing::IsEmpty());
}

TEST_F(ReindexFaults, AVersionThatFailsInMidCopyBesideALackingCatalogueIsNotCalledUpToDate)
{
    source.write("Day/a.mov", "a");
    source.write("Day/what?.mov", "b");
    rig().manager().catalogs().faults().inject(
        {{.write = catalog::faults::Write::Element, .error = EINVAL, .name = "what?.mov"},
         {.write = catalog::faults::Write::VersionEntry}});
    const auto& transfer = archive({source / "Day"});

    EXPECT_EQ(transfer.state, State::Warnings);
    for (const QString& text : {transfer.detail, transfer.log}) {
        EXPECT_TRUE(text.contains("The catalogue lacks an item of the tape (Invalid argument): "
                                  "Day/what?.mov"))
            << text.toStdString();
        EXPECT_TRUE(text.contains("The catalogue as it was is not kept in its history"))
            << text.toStdString();
        EXPECT_FALSE(text.contains("up to date")) << text.toStdString();
    }
    EXPECT_TRUE(itemExists(cataloguePath() + "/Day/a.mov"));
    EXPECT_THAT(versions(), testing::IsEmpty());
}

TEST_F(ReindexFaults, AVersionThatFailsOnceTheArchiveHasEndedSaysSoInTheRowAndTheLog)
{
    source.write("Day/a.mov", "a");
    // The first look is the re-index's own; the second is the version's, once it is whole.
    const auto& transfer =
        archiveWith({.write = catalog::faults::Write::IntoHistory, .at = 2, .hold = true});
    ASSERT_EQ(transfer.state, State::Success) << "the archive does not wait for its version";
    const std::string logPath = transfer.controller->transferLogFilePath();
    const QString endedWith = transfer.log;

    rig().manager().catalogs().faults().release();
    // As a quit does: the main thread waits for the version, and hears nothing meanwhile.
    rig().manager().catalogs().forTape(rig().drive()->tapeIdentity()).finish();
    const QString amended = toQString(readFile(logPath).value_or(""));
    ASSERT_TRUE(waitUntil([&] { return transfer.controller->state() == State::Warnings; }));

    const QString detail = transfer.controller->detail();
    EXPECT_TRUE(detail.startsWith(
        "The catalogue is up to date, but its history doesn't keep it as it was before this "
        "archive. The catalogue as it was is not kept in its history"))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains("the disk of the catalogues is full")) << detail.toStdString();
    // The log is the one that the archive wrote, with the outcome that one written now has.
    QString expected = endedWith;
    const QString ended = stringByAppendingLine("Status:", "Success", 25);
    ASSERT_EQ(expected.count('\n' + ended), 1) << endedWith.toStdString();
    expected.replace('\n' + ended, '\n' + stringByAppendingLine("Status:", "Warnings", 25)
                                       + stringByAppendingLine("Reason:", detail, 25));
    EXPECT_EQ(amended, expected);
    EXPECT_THAT(listDirectory(parentPath(logPath)).value_or(Lines()),
                testing::ElementsAre(lastPathComponent(logPath)))
        << "the log is put in place whole, under its own name";
    EXPECT_THAT(versions(), testing::IsEmpty());
}

TEST_F(ReindexFaults, AHistoryOnAnotherDiskIsNamedWithWhatToDo)
{
    source.write("Day/a.mov", "a");
    const auto& transfer =
        archiveWith({.write = catalog::faults::Write::IntoHistory, .error = EXDEV});

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_TRUE(transfer.detail.contains(toQString(catalog::historyPath(cataloguePath()))))
        << transfer.detail.toStdString();
    EXPECT_TRUE(transfer.detail.contains("Put the history back beside the catalogue"));
    EXPECT_TRUE(itemExists(cataloguePath() + "/Day/a.mov"));
}

TEST_F(Reindex, EachVersionBetweenTwoMountsIsNamedWhenItsStateWasMade)
{
    startWithTape({{"Day/clip.mov", "first cut"}, {"Else/x.mov", "x"}});
    dateCatalogue(kOldDate);
    source.write("Day/a.mov", "a");
    const QString before = QDateTime::currentDateTime().toString("yyyyMMddHHmmss");
    std::ignore = archive({source / "Day"}); // the first version is named kOldDate
    source.write("Day/b.mov", "b");
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);

    const Lines names = versions();
    ASSERT_EQ(names.size(), 2U);
    const std::string name = lastPathComponent(cataloguePath());
    // Archives into folders that were there: only the folder's own time says when.
    EXPECT_EQ(
        names.front(),
        name + '.'
            + QDateTime::fromSecsSinceEpoch(kOldDate).toString("yyyyMMddHHmmss").toStdString());
    EXPECT_GE(names.back(), name + '.' + before.toStdString());
    EXPECT_FALSE(names.back().ends_with(" 2")) << names.back();
}

} // namespace
} // namespace orvane::test
