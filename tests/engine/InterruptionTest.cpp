#include "engine/record/QVLDiskFolder.h"
#include "engine/steps/CopyMark.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/engine/TransferFixture.h"

#include <QRegularExpression>

#include <fmt/format.h>

#include <sys/xattr.h>

namespace orvane::test {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

class Interruption : public TransferFixture {
protected:
    static constexpr qint64 kMebibyte = 1 << 20;

    std::string bigFile() { return source.write("big.mov", randomBytes(8 * kMebibyte)); }

    /// Archives Day/a.mov, b.mov and c.mov onto a tape that stays mounted, and holds the
    /// operation on `path` until the faults are cleared.
    WatchedTransfer& archiveHeldAt(sim::Operation operation, const char* path)
    {
        keepTapesMounted();
        for (const char* name : {"a.mov", "b.mov", "c.mov"})
            source.write(std::string("Day/") + name, randomBytes(kMebibyte, name[0]));
        startWithTape();
        library().inject(kTape,
                         {.effect = sim::Effect::Pause, .operation = operation, .path = path});
        return rig().queueArchive({source / "Day"});
    }

    static constexpr const char* kNotVerified =
        "Error:                   Not verified: the transfer was cancelled";
};

/// Once the copies are verified, the quit has nothing to save by a cancel and the log to lose.
TEST_F(Interruption, AQuitOrACancelOnceTheCopiesAreVerifiedKeepsTheLogAndTheHashList)
{
    struct Case {
        const char* name;
        State stage;
        bool isQuit;
    };
    for (const Case& each : {Case{"a quit in the unmount", State::Unmounting, true},
                             Case{"a quit in the log", State::CreateTransferLog, true},
                             Case{"a cancel in the log", State::CreateTransferLog, false}}) {
        SCOPED_TRACE(each.name);
        source.write("Day/a.mov", each.name);
        startWithTape();
        library().setIndexDelay(kTape, sim::untilCleared);
        auto& transfer = rig().queueArchive({source / "Day"});
        QObject::connect(transfer.controller.get(), &QVLTransferController::stateChanged,
                         [&](State state) {
                             if (state != each.stage)
                                 return;
                             if (each.isQuit)
                                 transfer.controller->endForQuit();
                             else
                                 transfer.controller->cancel();
                         });
        QObject::connect(transfer.controller.get(), &QVLTransferController::stateChanged,
                         [&](State state) {
                             if (state == State::Unmounting)
                                 library().clearFaults();
                         });

        EXPECT_EQ(rig().finish(transfer).state, State::Success);
        EXPECT_THAT(transfer.log.toStdString(), testing::ContainsRegex("\nStatus: +Success\n"));
        EXPECT_THAT(transfer.pathsIn("Transferred items"), testing::ElementsAre("Day/a.mov"));
        EXPECT_THAT(transfer.hashedFiles(), testing::ElementsAre("Day/a.mov"));
        EXPECT_TRUE(library().cartridge(kTape).consistent);
    }
}

TEST_F(Interruption, AKilledLtfsFailsTheArchiveAndItsLogCertifiesNothing)
{
    source.write("a.mov", "copied before the kill");
    source.write("later.mov", "later");
    bigFile();
    startWithTape();
    const std::string mountPoint = rig().drive()->mountPath();
    library().failAfterWriting(kTape, 3 * kMebibyte, sim::Effect::Kill);

    auto& transfer = rig().queueArchive({source.path()});
    rig().answer(rig().takeWarning(), kSecondButtonReturnCode);

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_TRUE(transfer.logSection("Failed items").contains("later.mov"));
    EXPECT_THAT(listDirectory(mountPoint).value_or(Paths{}), IsEmpty());
    // What reached the dead volume is in no index, so the log and the hash list claim none of it.
    EXPECT_EQ(transfer.itemsArchived(), 0);
    EXPECT_THAT(transfer.pathsIn("Transferred items"), IsEmpty());
    EXPECT_THAT(transfer.pathsIn("Failed items"), Contains(testing::EndsWith("/a.mov")));
    EXPECT_THAT(transfer.hashedFiles(), IsEmpty());
}

TEST_F(Interruption, AnIndexThatWasNotWrittenFailsTheArchiveAndCertifiesNothing)
{
    startWithTape();
    library().setIndexFails(kTape, true);

    auto& transfer = rig().queueArchive({source.write("a.mov", "a")});
    const auto question = rig().takeWarning();
    // Trying again cannot write an index that ltfs has given up on.
    EXPECT_EQ(question.buttonTitles, QStringList{"Stop"});
    rig().answer(question, kFirstButtonReturnCode);

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_EQ(transfer.detail,
              "The tape's index wasn't written, and a tape left without its index is what "
              "Repair... is for. Choose Repair... in the drive's menu, which writes a new index "
              "from what is on the tape, then archive again.");
    EXPECT_THAT(library().storedFiles(kTape), IsEmpty());
    EXPECT_EQ(transfer.itemsArchived(), 0);
    EXPECT_THAT(transfer.pathsIn("Transferred items"), IsEmpty());
    EXPECT_TRUE(transfer.logSection("Failed items")
                    .contains("Error:                   Not archived: the tape's index was not "
                              "written"));
    EXPECT_THAT(transfer.hashedFiles(), IsEmpty());
}

TEST_F(Interruption, APulledDriveIsNamedInTheQuestionAndTheRowSaysWhereRepairIs)
{
    startWithTape();
    library().failAfterWriting(kTape, kMebibyte, sim::Effect::Pause);
    auto& transfer = rig().queueArchive({bigFile()});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    library().unplugDrive();
    library().clearFaults();

    const auto question = rig().takeWarning();
    EXPECT_EQ(question.error.description, "The drive went away before the tape was unmounted.");
    EXPECT_EQ(question.error.suggestion,
              "Connect the drive again, then choose Repair... in its menu.");
    EXPECT_EQ(question.buttonTitles, QStringList{"Stop"});
    rig().answer(question, kFirstButtonReturnCode);

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_EQ(transfer.detail,
              "The drive went away before the tape's index was written, and a tape left without "
              "its index is what Repair... is for. Connect the drive again, choose Repair... in "
              "its menu, which writes a new index from what is on the tape, then archive again.");
    EXPECT_EQ(transfer.itemsArchived(), 0);
}

/// Whether the tape is ejected after the archive, or stays mounted.
class IndexNotWritten : public Interruption, public testing::WithParamInterface<bool> {};

TEST_P(IndexNotWritten, TheCatalogueAndTheLogShowTheTapeAsItsIndexHoldsIt)
{
    const bool ejects = GetParam();
    if (!ejects)
        keepTapesMounted();
    startWithTape({{"Day/earlier.mov", "earlier"}});
    const std::string catalogue =
        QVLCatalogManager::catalogPathForTape(rig().drive()->name(), rig().drive()->barcode());
    ASSERT_TRUE(itemExists(joinPath(catalogue, "Day/earlier.mov")));
    source.write("Day/a.mov", "a");
    source.write("Day/Sub/b.mov", "b");
    library().setIndexFails(kTape, true);

    auto& transfer = rig().queueArchive({source / "Day"});
    if (ejects)
        rig().answer(rig().takeWarning(), kFirstButtonReturnCode);

    ASSERT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_EQ(transfer.itemsArchived(), 0);
    // The catalogue keeps what an earlier index holds, and lists nothing of this transfer.
    EXPECT_TRUE(itemExists(joinPath(catalogue, "Day/earlier.mov")));
    EXPECT_FALSE(itemExists(joinPath(catalogue, "Day/a.mov")));
    EXPECT_FALSE(itemExists(joinPath(catalogue, "Day/Sub")));
    // The header names the tape that the transfer was for, though nothing reached it.
    const std::string log = transfer.log.toStdString();
    EXPECT_THAT(log, testing::HasSubstr("Tape Name:               Demo\n"));
    EXPECT_THAT(log, testing::HasSubstr("Tape Serial:             SIM001\n"));
    EXPECT_THAT(log, Not(testing::HasSubstr("Vendor:                  -\n")));
    // Nor does any item claim a copy on the tape that its index does not hold.
    EXPECT_THAT(log, testing::HasSubstr("Destination hash:        -\n"));
    EXPECT_THAT(log, Not(testing::ContainsRegex("Destination hash: +[0-9a-f]")));
}

INSTANTIATE_TEST_SUITE_P(Interruption, IndexNotWritten, testing::Bool(),
                         [](const auto& info) { return info.param ? "Ejected" : "StaysMounted"; });

/// Every element of a catalogue folder, with its kind and date.
std::vector<std::string> catalogueAt(const std::string& folder)
{
    std::vector<std::string> lines;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        const char* kind = S_ISDIR(status.st_mode) ? "folder" : "file";
        lines.push_back(
            fmt::format("{} | {} | {}", *pathRelativeTo(path, folder), kind, status.st_mtime));
    });
    std::ranges::sort(lines);
    return lines;
}

/// How an archive ends in the middle of its copy, with the tape's index lost. Each lets the held
/// copy go on.
struct CopyEnd {
    const char* name;
    void (*end)(SimulatedLibrary&, const QString& tape, WatchedTransfer&);
};

class EndInTheCopy : public Interruption, public testing::WithParamInterface<CopyEnd> {};

TEST_P(EndInTheCopy, TheCatalogueKeepsWhatTheIndexHoldsAndNothingOfTheArchive)
{
    startWithTape({{"Day/earlier.mov", "earlier"}, {"Day/a.mov", "first take"}});
    const std::string catalogue =
        QVLCatalogManager::catalogPathForTape(rig().drive()->name(), rig().drive()->barcode());
    const Paths before = catalogueAt(catalogue);
    // The new take sets the old one aside, and the copy ends once a folder has been made too.
    source.write("Day/a.mov", "second take");
    source.write("Day/b.mov", "b");
    source.write("Day/Sub/big.mov", randomBytes(8 * kMebibyte));
    library().failAfterWriting(kTape, 3 * kMebibyte, sim::Effect::Pause);

    auto& transfer = rig().queueArchive({source / "Day"});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    GetParam().end(library(), kTape, transfer);
    ASSERT_TRUE(waitUntil([&] {
        while (rig().warningCount() > 0)
            rig().answer(rig().takeWarning(), kSecondButtonReturnCode);
        return transfer.controller->isFinished();
    }));

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_EQ(transfer.itemsArchived(), 0);
    EXPECT_EQ(catalogueAt(catalogue), before);
    // Nor does putting the catalogue back change the version that the archive took.
    const std::string history = catalog::historyPath(catalogue);
    for (const auto& version : listDirectory(history).value_or(Paths{}))
        EXPECT_EQ(catalogueAt(joinPath(history, version)), before) << version;
}

void unplugDrive(SimulatedLibrary& library, const QString&, WatchedTransfer&)
{
    library.unplugDrive();
    library.clearFaults();
}

void killLtfs(SimulatedLibrary& library, const QString&, WatchedTransfer&)
{
    library.killTool();
    library.clearFaults();
}

/// The volume stays, so the re-index surely sees what the copy left on it.
void cancelAndLoseTheIndex(SimulatedLibrary& library, const QString& tape,
                           WatchedTransfer& transfer)
{
    transfer.controller->cancel();
    library.clearFaults();
    library.setIndexFails(tape, true);
}

INSTANTIATE_TEST_SUITE_P(Interruption, EndInTheCopy,
                         testing::Values(CopyEnd{"DriveUnplugged", unplugDrive},
                                         CopyEnd{"LtfsKilled", killLtfs},
                                         CopyEnd{"Cancelled", cancelAndLoseTheIndex}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Interruption, NorIsItWhenTheTapeStaysMounted)
{
    keepTapesMounted();
    startWithTape();
    library().inject(kTape, {.operation = sim::Operation::Sync});

    const auto& transfer = archive({source.write("a.mov", "a")});

    EXPECT_EQ(transfer.state, State::Failed);
    EXPECT_TRUE(transfer.detail.contains("index"));
    EXPECT_EQ(transfer.itemsArchived(), 0);
    EXPECT_THAT(transfer.hashedFiles(), IsEmpty());
}

TEST_F(Interruption, AFailedItemDoesNotHideThatTheIndexWasNotWritten)
{
    keepTapesMounted();
    startWithTape();
    library().inject(kTape, {.operation = sim::Operation::Sync});

    const auto& transfer = archive({source.write("a.mov", "a"), source / "missing.mov"});

    EXPECT_TRUE(transfer.log.contains(QRegularExpression("Reason: .*index")));
}

TEST_F(Interruption, AfterARepairTheLogCountsWhatTheIndexHoldsAndNamesTheLostAndFound)
{
    startWithTape({{"earlier.mov", "earlier"}});
    library().setIndexDelay(kTape, sim::untilCleared);
    auto& transfer = rig().queueArchive({source.write("a.mov", "a")});
    const std::string mountPoint = rig().drive()->mountPath();
    ASSERT_TRUE(waitUntil([&] { return !mountAt(mountPoint); }));
    library().killTool();
    const auto question = rig().takeWarning();
    library().clearFaults();
    ASSERT_TRUE(succeeded(rig().driveRig().repair(rig().drive())));
    rig().mount();

    rig().answer(question, kFirstButtonReturnCode);

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_THAT(transfer.detail.toStdString(), testing::HasSubstr("'_ltfs_lostandfound'"));
    EXPECT_EQ(transfer.itemsArchived(), 0);
    EXPECT_EQ(transfer.pathsIn("Failed items"), Paths{"a.mov"});
    EXPECT_THAT(transfer.hashedFiles(), IsEmpty());
    const auto stored = library().storedFiles(kTape);
    EXPECT_FALSE(stored.contains("a.mov"));
    EXPECT_TRUE(stored.contains("earlier.mov"));
    EXPECT_THAT(
        listDirectory(joinPath(rig().drive()->mountPath(), "_ltfs_lostandfound")).value_or(Paths{}),
        testing::SizeIs(1));
}

TEST_F(Interruption, ABusyTapeIsUnmountedOnRetryAndLeftAloneOnStop)
{
    startWithTape();
    std::optional inUse = Directory::open(rig().drive()->mountPath());

    auto& stopped = rig().queueArchive({source.write("a.mov", "a")});
    const auto question = rig().takeWarning();
    EXPECT_EQ(question.buttonTitles, (QStringList{"Retry", "Stop"}));
    rig().answer(question, kSecondButtonReturnCode);
    EXPECT_EQ(rig().finish(stopped).state, State::Warnings);
    EXPECT_THAT(stopped.states, Not(Contains(State::Unloading)));
    EXPECT_TRUE(stopped.log.contains("Warnings"));

    auto& retried = rig().queueArchive({source.write("b.mov", "b")});
    rig().answer(rig().takeWarning(), kFirstButtonReturnCode);
    const auto secondQuestion = rig().takeWarning();
    inUse.reset();
    rig().answer(secondQuestion, kFirstButtonReturnCode);
    EXPECT_EQ(rig().finish(retried).state, State::Success);
    EXPECT_FALSE(library().drive().loaded);
}

TEST_F(Interruption, CancellingInTheMiddleOfAFileLeavesTheOldVersion)
{
    startWithTape({{"big.mov", "old version"}});
    library().failAfterWriting(kTape, 2 * kMebibyte, sim::Effect::Pause);
    auto& transfer = rig().queueArchive({bigFile()});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));

    transfer.controller->cancel();
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Cancelled);
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"big.mov", "old version"}}));
    EXPECT_THAT(transfer.states,
                testing::IsSupersetOf({State::Cancelling, State::UpdateTapeCatalog}));
    EXPECT_THAT(transfer.states, Not(Contains(State::Verifying)));
    EXPECT_FALSE(library().drive().loaded);
    EXPECT_TRUE(transfer.log.contains(QRegularExpression("Status: +Cancelled")));
}

TEST_F(Interruption, CancelledWhileCopyingItCountsNoneOfTheCopiesAsArchived)
{
    auto& transfer = archiveHeldAt(sim::Operation::Write, "c.mov");
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));

    transfer.controller->cancel();
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Cancelled);
    EXPECT_EQ(transfer.itemsArchived(), 0);
    EXPECT_THAT(transfer.pathsIn("Transferred items"), IsEmpty());
    const QString failed = transfer.logSection("Failed items");
    EXPECT_THAT(transfer.pathsIn("Failed items"),
                testing::IsSupersetOf({"Day/a.mov", "Day/b.mov"}));
    EXPECT_EQ(failed.count(kNotVerified), 2) << failed.toStdString();
    EXPECT_THAT(transfer.hashedFiles(), IsEmpty());
}

TEST_F(Interruption, ACopyIsMarkedOnceItIsComparedAndACancelCountsItAndNoOther)
{
    auto& transfer = archiveHeldAt(sim::Operation::Read, "b.mov");
    const auto markOf = [&](const char* name) {
        return copyMark::markOf(joinPath(rig().drive()->mountPath(), std::string("Day/") + name))
            .kind;
    };

    // While the tape's reading of the next file is held.
    ASSERT_TRUE(waitUntil([&] {
        return library().faultFired(kTape) && markOf("a.mov") == copyMark::Mark::Kind::verified;
    }));
    transfer.controller->cancel();
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Cancelled);
    EXPECT_EQ(transfer.itemsArchived(), 1);
    EXPECT_THAT(transfer.pathsIn("Transferred items"), testing::ElementsAre("Day/a.mov"));
    EXPECT_THAT(transfer.hashedFiles(), testing::ElementsAre("Day/a.mov"));
    const QString failed = transfer.logSection("Failed items");
    EXPECT_THAT(transfer.pathsIn("Failed items"),
                testing::UnorderedElementsAre("Day/b.mov", "Day/c.mov"));
    EXPECT_EQ(failed.count(kNotVerified), 2) << failed.toStdString();
    EXPECT_EQ(markOf("b.mov"), copyMark::Mark::Kind::unverified);
    EXPECT_EQ(markOf("c.mov"), copyMark::Mark::Kind::unverified);
}

TEST_F(Interruption, ACopyThatWasNeverReadBackIsNoDuplicate)
{
    keepTapesMounted();
    const std::string content = randomBytes(3 * kMebibyte);
    const std::string clip = source.write("clip.mov", content);
    // Such a claim, left by an earlier retrieve, says nothing about the new copy.
    const std::string claim = "xxhash64be 0123456789abcdef";
    ASSERT_EQ(::setxattr(clip.c_str(), "user.orvane.checksum", claim.data(), claim.size(), 0), 0);
    startWithTape();
    library().flipStoredByte(kTape, "clip.mov", 2 * kMebibyte);
    library().inject(kTape, {.effect = sim::Effect::Pause,
                             .operation = sim::Operation::Read,
                             .path = "clip.mov",
                             .afterBytes = kMebibyte});
    auto& cancelled = rig().queueArchive({clip});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    cancelled.controller->cancel();
    library().clearFaults();
    ASSERT_EQ(rig().finish(cancelled).state, State::Cancelled);

    const auto& repeated = rig().finish(rig().queueArchive({clip}));

    EXPECT_EQ(repeated.state, State::Success);
    EXPECT_TRUE(library().storedFiles(kTape)["clip.mov"] == content);
    // The user guide promises that the copy set aside is named as not verified.
    const QString setAside = repeated.logSection("Items set aside");
    EXPECT_THAT(repeated.pathsIn("Items set aside"), testing::ElementsAre("clip.mov"));
    EXPECT_THAT(setAside.toStdString(),
                testing::ContainsRegex("\nSet aside as: +clip-[0-9]{14}\\.mov\n"
                                       "Earlier copy: +not verified"));
    const QString keptAs = setAside.section("Set aside as:", 1).section('\n', 0, 0).trimmed();
    EXPECT_TRUE(library().storedFiles(kTape).contains(keptAs.toStdString()));
}

TEST_F(Interruption, ARetrievedCopyThatWasNeverReadBackDoesNotStay)
{
    const std::string content = randomBytes(3 * kMebibyte);
    startWithTape({{"clip.mov", content}});
    // The copy reads the whole file; the verification is held after its first mebibyte.
    library().inject(kTape, {.effect = sim::Effect::Pause,
                             .operation = sim::Operation::Read,
                             .path = "clip.mov",
                             .afterBytes = 4 * kMebibyte});
    auto& cancelled = rig().queueRetrieve({"clip.mov"}, destination.path());
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    cancelled.controller->cancel();
    library().clearFaults();
    ASSERT_EQ(rig().finish(cancelled).state, State::Cancelled);
    // Not even a hidden piece of it.
    EXPECT_THAT(listDirectory(destination.path()).value_or(std::vector<std::string>{"?"}),
                testing::IsEmpty());

    const auto& repeated = retrieve({"clip.mov"});

    EXPECT_EQ(repeated.state, State::Success);
    const std::string copy = destination / "clip.mov";
    EXPECT_TRUE(readFile(copy).value_or("") == content);
    // Read back, it is the user's file like any other.
    EXPECT_LT(::getxattr(copy.c_str(), "user.orvane.checksum", nullptr, 0), 0);
}

TEST_F(Interruption, ARepeatTakesNothingAsTransferredThatNoWrittenIndexHolds)
{
    keepTapesMounted();
    startWithTape();
    const std::string clip = source.write("a.mov", "a");
    library().inject(kTape, {.operation = sim::Operation::Sync});
    ASSERT_NE(archive({clip}).state, State::Success);

    const auto& repeated = archive({clip});

    EXPECT_EQ(repeated.detail, "Already transferred.");
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"a.mov", "a"}}));

    library().setIndexFails(kTape, true);
    ASSERT_NE(archive({source.write("b.mov", "b")}).state, State::Success);

    const auto& refused = archive({source / "b.mov"});

    EXPECT_THAT(refused.state, testing::AnyOf(State::Failed, State::FatalError));
    EXPECT_THAT(refused.detail.toStdString(), testing::HasSubstr("Unmount the tape and check it"));
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"a.mov", "a"}}));
}

TEST_F(Interruption, ACancelIsNotLostBetweenTwoSteps)
{
    startWithTape();
    auto& transfer = rig().queueArchive({source.write("a.mov", "a")});
    // This comes when the first step has left the queue and the second has yet to start.
    QObject::connect(transfer.controller.get(), &QVLOperationController::operationsChanged,
                     [&] { transfer.controller->cancel(); });

    EXPECT_EQ(rig().finish(transfer).state, State::Cancelled);
    EXPECT_TRUE(transfer.controller->isCancelled());
    EXPECT_EQ(library().cartridge(kTape).bytesWritten, 0);
}

TEST_F(Interruption, AQueuedTransferRefusesAnotherTapeOrNone)
{
    start({.drives = {{}},
           .cartridges = {{.barcode = kTape, .place = sim::inDrive(), .volumeName = "Demo"},
                          {.barcode = "SIM002L8", .volumeName = "Demo"}}});
    const auto files = QVLDiskFolder::withPaths({source.write("a.mov", "a")});
    const auto tape = std::make_shared<QVLDriveFolder>(rig().drive());
    const auto expectRefusal = [&](const QString& reason) {
        QVLTransferController transfer(QVLTransferType::Archive, rig().manager(), files, tape);
        QObject::connect(&transfer, &QVLTransferController::finished,
                         [&] { EXPECT_EQ(transfer.transferInfo()->errors().at(0).code, 20014); });
        transfer.start();
        ASSERT_TRUE(waitUntil([&] { return transfer.isFinished(); }));
        EXPECT_EQ(transfer.state(), State::Failed);
        EXPECT_EQ(transfer.detail(), reason);
    };

    ASSERT_TRUE(succeeded(rig().unmount()));
    expectRefusal("Destination Drive is Not Mounted");
    rig().changeTape("SIM002L8");
    expectRefusal("Another Tape is in the Drive");
}

TEST_F(Interruption, DestroyingAControllerEndsItsWaitForAnAnswer)
{
    startWithTape();
    const auto inUse = Directory::open(rig().drive()->mountPath());
    auto transfer = std::make_unique<QVLTransferController>(
        QVLTransferType::Archive, rig().manager(),
        QVLDiskFolder::withPaths({source.write("a.mov", "a")}),
        std::make_shared<QVLDriveFolder>(rig().drive()));
    transfer->start();
    const auto question = rig().takeWarning();

    transfer.reset();
    rig().answer(question, kFirstButtonReturnCode);

    EXPECT_THAT(*listDirectory(ContentSegments::contentSegmentBinariesDirectory()), IsEmpty());
}

} // namespace
} // namespace orvane::test
