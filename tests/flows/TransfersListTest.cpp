#include "app/base/ElidedLabel.h"
#include "app/base/QVLActivityTracker.h"
#include "app/drawing/Look.h"
#include "app/drives/base/SpanningInfo.h"
#include "app/flows/transfers/QVLTransferTableCellViewModel.h"
#include "app/flows/transfers/QVLTransfersViewController.h"
#include "engine/QVLTransferController.h"
#include "engine/record/EngineNotifications.h"
#include "engine/record/QVLDiskFolder.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Files.h"
#include "platform/UserDefaults.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/FlowSteps.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace orvane::test {
namespace {

using Command = QVTLTODriveCommand;
using State = QVLTransferState;

const QString kTape = "SIM001L8";
const QString kNextTape = "SIM002L8";
constexpr qint64 kMegabyte = 1 << 20;

TEST(TransferRow, PutsTheDetailOnlyWhereItBelongs)
{
    const std::tuple<State, QString, QString> cases[] = {
        {State::Ready, "x", "Queued"},
        {State::Copying, "a%2Ab %1", "Copying a%2Ab %1"},
        {State::CancelledWithReason, "", "Canceled"},
        {State::CancelledByUser, "Full.", "Canceled - Full."},
        {State::Cancelled, "Full.", "Canceled"},
        {State::Success, "x", "Completed"},
        {State::Warnings, "", "Completed with warnings"},
        {State::Warnings, "1 of 301 items failed",
         "Completed with warnings - 1 of 301 items failed"},
        {State::Failed, "Gone.", "Failed - Gone."},
        {State::None, "x", ""},
    };
    for (const auto& [state, detail, line] : cases)
        EXPECT_EQ(QVLTransferTableCellViewModel::stringForState(state, detail), line);
}

class TransfersList : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        drive = rig.mountedDrive();
        QObject::connect(&model, &QVLTransfersViewModel::commandLineCompletedOutput,
                         [this](auto, Command command, const std::optional<Error>& error) {
                             completions.emplace_back(command, error);
                         });
    }

    void TearDown() override { rig.library.clearFaults(); }

    void show()
    {
        applyApplicationLook();
        view.emplace(model);
        view->resize(640, 380);
        view->show();
    }

    std::shared_ptr<QVLFolder> archive(const std::string& name,
                                       const std::string& folderOnTape = {}, int clips = 12,
                                       bool shouldStart = true)
    {
        for (int clip = 0; clip < clips; ++clip)
            disk.write(name + "/clip" + std::to_string(clip), randomBytes(kMegabyte, clip));
        const auto source = QVLDiskFolder::withPaths({disk / name});
        source->setSpanningAllowed(true);
        const auto destination = std::make_shared<QVLDriveFolder>(drive);
        destination->replaceRootFileItemSelectionWithNewPath(folderOnTape);
        model.generateTransferForSourceFolder(source, destination, shouldStart);
        return source;
    }

    void holdTheCopy() { rig.library.failAfterWriting(kTape, 10 * kMegabyte, sim::Effect::Pause); }

    /// The description of the error that the command completes with.
    QString run(Command command, QVariantMap request = {},
                const std::optional<SpanningInfo>& info = {})
    {
        completions.clear();
        request.insert(kQVTLTOLTFSCommandTypeKey, int(command));
        model.performActionForCommandWithInfo(
            info.value_or(SpanningInfo{.drive = drive, .driveManager = rig.manager}), request);
        waitFor("the command", [&] { return !completions.empty(); });
        EXPECT_EQ(completions.front().first, command);
        return completions.front().second.value_or(Error{}).description;
    }

    const TemporaryFolder disk;
    DriveRig rig{{
        .drives = {{}},
        .cartridges = {{kTape, sim::inDrive(), "One", false, false, 40 * kMegabyte},
                       {kNextTape, {}, "Two"}},
    }};
    QVTLTODrivePtr drive;
    QVLActivityTracker tracker;
    std::vector<std::pair<Command, std::optional<Error>>> completions;
    QVLTransfersViewModel model{QVLType::Archive, rig.manager};
    std::optional<QVLTransfersViewController> view;
};

TEST_F(TransfersList, RemovingAQueuedRowLetsTheRunningOneFreeTheDrive)
{
    preferences::setEjectAfterArchive(preferences::kEjectUnmount);
    show();
    EXPECT_TRUE(showsText("No transfers"));
    saveScreenshot(&*view, "transfers-empty");
    holdTheCopy();
    archive("Card A", "Day 1");
    archive("Card B");
    findTransferRow(0, "Copying");
    saveScreenshot(&*view, "transfers-running");
    EXPECT_EQ(tracker.activeProcesses(), 1);

    clickButton("cancelButton", findTransferRow(1, "Queued"));
    EXPECT_EQ(model.transferControllers().size(), 1);
    rig.library.clearFaults();

    QWidget* row = findTransferRow(0, "Completed");
    EXPECT_TRUE(waitUntil([&] { return drive->driveTransferType() == 0; }));
    EXPECT_FALSE(drive->hasVolume());
    EXPECT_EQ(tracker.activeProcesses(), 0);

    const NotificationSpy warnings(QVLNotificationAppWarningOccurred);
    ASSERT_TRUE(
        succeeded(removeRecursively(model.transferControllers()[0]->transferLogFilePath())));
    clickButton("logButton", row);
    ASSERT_TRUE(waitUntil([&] { return warnings.count() == 1; }));
    EXPECT_EQ(warnings.received()[0].error.code, 20002);

    clickButton("cancelButton", row);
    EXPECT_TRUE(showsText("No transfers"));
}

TEST_F(TransfersList, ARunningRowStaysWhileItIsCancelled)
{
    show();
    holdTheCopy();
    archive("Card A");
    ASSERT_TRUE(waitUntil([&] { return rig.library.faultFired(kTape); }));
    // Once to keep it, by the default button, and once to cancel it.
    for (const QString& answer : {QString(), QString("Cancel Transfer")}) {
        clickButton("cancelButton", findTransferRow(0, "Copying"));
        AlertSheet* alert = findAlert("Cancel the transfer of “Card A”?");
        EXPECT_TRUE(showsText("It is being copied to the tape “One”", alert));
        if (answer.isEmpty()) {
            saveScreenshot(alert, "transfer-cancel-question");
            QTest::keyClick(alert, Qt::Key_Return);
        } else {
            clickButton(answer, alert);
        }
        EXPECT_TRUE(findAll<AlertSheet>().isEmpty());
    }

    QWidget* row = findTransferRow(0, "Canceling");
    EXPECT_FALSE(find("cancelButton", row)->isEnabled());
    findTransferRow(0, "Canceling...");
    waitFor("the dots to start over",
            [&] { return find<QLabel>("subTextField", row)->text() == "Canceling"; });
    rig.library.clearFaults();
    findTransferRow(0, "Canceled");
}

TEST_F(TransfersList, AFailedRowShowsItsWholeReasonOverAsManyLinesAsItTakes)
{
    const auto observer = NotificationCenter::defaultCenter().observe(
        QVLNotificationAppWarningOccurred,
        [](const AppWarning& question) { question.continueBlock({.returnCode = kFirstButton}); });
    show();
    holdTheCopy();
    archive("Card A");
    QWidget* row = findTransferRow(0, "Copying");
    const auto* line = find<ElidedLabel>("subTextField", row);
    const int oneLine = line->fontMetrics().height();
    EXPECT_FALSE(line->showsWholeText());
    EXPECT_LE(line->height(), 2 * oneLine);

    rig.library.unplugDrive();
    rig.library.clearFaults();
    findTransferRow(0, "Failed - The drive went away");
    saveScreenshot(&*view, "transfers-failed");
    EXPECT_TRUE(line->showsWholeText());
    QCoreApplication::processEvents();
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
    EXPECT_GT(line->height(), 2 * oneLine) << "the reason is several lines long at this width";
    EXPECT_TRUE(line->text().endsWith("then archive again."));
}

TEST_F(TransfersList, ShowsTheTimeAndTheSpeedOnceTheyAreMeasured)
{
    show();
    rig.library.setSpeedLimit(kTape, kMegabyte);
    archive("Card A", {}, 30);
    QWidget* row = findTransferRow(0, "Copying");
    EXPECT_THAT(find<QLabel>("progressTextField", row)->text().toStdString(),
                testing::MatchesRegex(R"(.*[1-9].* \([1-9][0-9.]* [KM]B/s\))"));
    saveScreenshot(&*view, "transfers-speed");

    rig.library.clearFaults();
    findTransferRow(0, "Completed");
    EXPECT_TRUE(findAll("progressTextField", row).isEmpty());
}

TEST_F(TransfersList, TheQuitWaitsForTheCleanUpAndStartsNothing)
{
    holdTheCopy();
    archive("Card A");
    archive("Card B");
    ASSERT_TRUE(waitUntil([&] { return rig.library.faultFired(kTape); }));

    bool isIdle = false;
    model.cancelAllTransfers([&] { isIdle = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(isIdle);
    rig.library.clearFaults();

    ASSERT_TRUE(waitUntil([&] { return isIdle; }));
    for (const auto& transfer : model.transferControllers())
        EXPECT_EQ(transfer->state(), State::Cancelled);
}

TEST_F(TransfersList, ShowsTheNewestRowAndSpansOnlyASingleTransfer)
{
    show();
    const auto first = archive("Card 0", {}, 1, false);
    EXPECT_TRUE(first->isSpanningPossible());
    for (const char* name : {"Card 1", "Card 2", "Card 3", "Card 4"})
        archive(name, {}, 1, false);
    EXPECT_FALSE(first->isSpanningPossible());

    const QScrollBar* bar = find<QScrollArea>()->verticalScrollBar();
    EXPECT_TRUE(waitUntil([&] { return bar->value() > 0 && bar->value() == bar->maximum(); }));
}

TEST_F(TransfersList, AFailedDriveCommandIsNeverASuccess)
{
    {
        const auto busy = Directory::open(drive->mountPath());
        EXPECT_EQ(run(Command::Unmount), unmountDriveError().description);
        EXPECT_TRUE(rig.library.drive().loaded);
    }
    ASSERT_TRUE(succeeded(rig.unmount(drive)));

    rig.library.inject(sim::ToolFault{.tool = sim::Tool::Mount, .exitStatus = 1});
    EXPECT_EQ(run(Command::Mount), "Mount attempt failed");
    rig.library.inject(sim::ToolFault{.tool = sim::Tool::Format, .exitStatus = 1});
    EXPECT_EQ(run(Command::Format, {{kQVTLTOLTFSArgumentTapeNameKey, "New"}}),
              "Format attempt failed");

    EXPECT_EQ(run(Command::Unmount), "");
    EXPECT_FALSE(rig.library.drive().loaded);

    UserDefaults::standard().setValue(kQVTLTOLTFSOverrideMountCommandArguments, "-o ro");
    EXPECT_EQ(model.mountArgumentsForDrive(*drive, {}),
              (QVariantMap{{kQVTLTOLTFSOverrideMountCommandArguments, "-o ro"}}));
}

TEST_F(TransfersList, TheNextTapeGetsTheSameFolder)
{
    const auto observer = NotificationCenter::defaultCenter().observe(
        QVLNotificationAppWarningOccurred, [](const AppWarning& question) {
            question.continueBlock({.returnCode = kFirstButton, .textField = "Pool"});
        });
    std::optional<SpanningInfo> info;
    QObject::connect(&model, &QVLTransfersViewModel::transferCompletedSpanningPart,
                     [&](const SpanningInfo& request) { info = request; });
    archive("Shoot", "a:b", 48);
    waitFor("the request for the next tape", [&] { return info.has_value(); });
    EXPECT_TRUE(info->sourceFolder);
    EXPECT_EQ(info->drive, drive);
    EXPECT_EQ(&info->driveManager.get(), &rig.manager);
    EXPECT_EQ(info->arguments(),
              (QVariantMap{{kQVTLTOLTFSArgumentVolumeIconPathKey, drive->desktopIconPath()},
                           {kQVTLTOLTFSArgumentSyncTimeKey, kQVTLTOLTFSDefaultSyncTime}}));

    rig.library.remove(kTape);
    waitForState(drive, QVTLTODriveState::NotLoaded);
    rig.library.insert(kNextTape);
    waitForState(drive, QVTLTODriveState::NotMounted);
    ASSERT_EQ(run(Command::Mount, {}, info), "");
    waitForState(drive, QVTLTODriveState::Mounted);
    model.continueSpanningTransferWithInfo(*info);
    waitFor("the last part", [&] { return model.transferControllers().at(1)->isFinished(); });

    EXPECT_EQ(model.transferControllers()[1]->state(), State::Success);
    int clips = 0;
    for (const QString& tape : {kTape, kNextTape}) {
        for (const auto& [path, content] : rig.library.storedFiles(tape))
            clips += path.starts_with("a%3Ab/Shoot/clip");
    }
    EXPECT_EQ(clips, 48);
}

} // namespace
} // namespace orvane::test
