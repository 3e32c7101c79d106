#include "app/flows/QVLMainViewModel.h"
#include "engine/QVLTransferController.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/windows/CartridgeDrag.h"
#include "tests/support/windows/DriveTiles.h"
#include "tests/support/windows/RunningApp.h"

#include <QLineEdit>
#include <QTest>

namespace orvane::test {
namespace {

using namespace testing;
using sim::Tool;
using Files = SimulatedLibrary::Files;
using State = QVTLTODriveState;

constexpr qint64 kClipSize = 4 << 20;
const QString kOne = "SIM001L8";
const QString kTwo = "SIM002L8";
const QString kBlank = "SIM003L8";

/// It has room for three clips.
sim::CartridgeDescription smallTape(const QString& barcode, std::optional<QString> name,
                                    sim::Place place = {})
{
    return {.barcode = barcode,
            .place = place,
            .volumeName = std::move(name),
            .capacity = kClipSize * 4 - 1};
}

sim::LibraryDescription standAlone()
{
    return {.drives = {{}},
            .cartridges = {smallTape(kOne, "One", sim::inDrive()), smallTape(kTwo, "Two"),
                           smallTape(kBlank, {})}};
}

sim::LibraryDescription withChanger()
{
    return {.drives = {{.changer = sim::ChangerDescription{}}},
            .cartridges = {smallTape(kOne, "One", sim::inDrive()),
                           smallTape(kTwo, "Two", sim::inSlot(3)),
                           smallTape(kBlank, {}, sim::inMailSlot())}};
}

class Spanning : public Test {
protected:
    void SetUp() override { REQUIRE_FUSE(); }

    void launch(const sim::LibraryDescription& description, int clips)
    {
        for (int clip = 0; clip < clips; ++clip) {
            const std::string path = "Shoot/clip" + std::to_string(clip) + ".mov";
            source.write(path, files[path] = randomBytes(kClipSize, clip));
        }
        app.emplace(description);
    }

    void answerLabelSheet()
    {
        AlertSheet* question = findAlert("Archive too large for this tape");
        typeInto("textField", "Feature");
        clickButton("Continue", question);
        find("nextTapeWindow");
    }

    /// Archives until the first tape is full.
    void start(const sim::LibraryDescription& description, int clips = 4)
    {
        launch(description, clips);
        app->archive({source / "Shoot"});
        answerLabelSheet();
    }

    void swapTape(const QString& barcode)
    {
        for (const QString& other : {kOne, kTwo, kBlank}) {
            if (library().cartridge(other).place == sim::inDrive())
                library().remove(other);
        }
        waitForState(app->drive(), State::NotLoaded);
        library().insert(barcode);
    }

    void drag(sim::Place from, sim::Place to)
    {
        ASSERT_TRUE(dragCartridge(library().elementAddress(from), library().elementAddress(to)));
        find("mountView");
    }

    /// The window's own button, not that of a tile or an alert.
    static void press(const QString& title) { clickButton(title, find("nextTapeWindow")); }

    static void escape() { QTest::keyClick(find("nextTapeWindow"), Qt::Key_Escape); }

    void mountWhenLoaded()
    {
        waitForState(app->drive(), State::NotMounted);
        waitForText("Not Mounted Tape...");
        press("Mount");
    }

    void continueWith(const QString& tapeName, int part)
    {
        waitForText("Continue Spanning with " + tapeName + "?");
        press("Continue");
        findTransferRow(part, "Completed");
    }

    void waitUntilSpanningHasEnded()
    {
        waitFor("the lock to be lifted", [&] { return app->delegate().canSelectTab(); });
        EXPECT_THAT(findAll<Sheet>(), IsEmpty());
        find("tabSegmentedControl");
    }

    /// Whether the tapes together hold each file exactly once, below `folder`.
    AssertionResult everyFileIsOnOneTape(const std::string& folder = {})
    {
        std::multimap<std::string, std::string> stored;
        std::multimap<std::string, std::string> wanted;
        for (const QString& tape : {kOne, kTwo, kBlank})
            stored.merge(library().storedFiles(tape));
        for (const auto& [path, content] : files)
            wanted.emplace(folder + path, content);
        if (stored == wanted)
            return AssertionSuccess();

        AssertionResult failure = AssertionFailure() << "The tapes hold";
        for (const auto& [path, content] : stored)
            failure << ' ' << path;
        return failure;
    }

    SimulatedLibrary& library() { return app->library; }

    const DesktopSpy desktop;
    const TemporaryFolder source;
    Files files;
    std::optional<RunningApp> app;
};

TEST_F(Spanning, FillsThreeTapesThatGiveTheSourceBack)
{
    launch(standAlone(), 8);
    dropPaths({source / "Shoot"});
    clickButton("nextButton");
    app->mount();
    app->chooseTileItem("selectMenuItem");
    makeBrowserFolder("a:b");
    clickButton("selectButton");
    clickButton("addTransfersButton");
    answerLabelSheet();

    EXPECT_THAT(findAll("tabSegmentedControl"), IsEmpty());
    app->delegate().quit();
    clickButton("OK", findAlert("critical tasks"));
    EXPECT_FALSE(app->delegate().isAppTerminating());

    swapTape(kBlank);
    press("Format...");
    press("Cancel");
    waitForText("Insert next tape");
    waitForText("12.6 MB (38%) done, 21 MB left.");
    press("Mount");
    press("Format...");
    eraseTapeAs("Fresh", "fre001");
    continueWith("Fresh", 1);

    waitForText("Looking for a Tape...");
    swapTape(kTwo);
    mountWhenLoaded();
    continueWith("Two", 2);
    waitUntilSpanningHasEnded();
    EXPECT_TRUE(everyFileIsOnOneTape("a%3Ab/"));
    EXPECT_EQ(listDirectory(joinPath(QVLCatalogManager::catalogsRootPath(), "Feature"))->size(), 3);

    const TemporaryFolder restored;
    preferences::setEjectAfterRetrieve(preferences::kEjectEject);
    for (const QString& tape : {kOne, kTwo, kBlank}) {
        swapTape(tape);
        app->retrieve(restored.path());
        app->waitForTransfers();
        waitUntilSpanningHasEnded();
    }
    for (const auto& [path, content] : files)
        EXPECT_TRUE(readFile(restored / ("a:b/" + path)) == content) << path;
}

TEST_F(Spanning, StopsAfterAskingAndLaterCopiesOnlyWhatIsMissing)
{
    start(standAlone());
    swapTape(kTwo);
    mountWhenLoaded();
    waitForText("Tape mounted");
    escape();
    clickButton("helpButton", findAlert("Are you sure?"));
    clickButton("Cancel");
    waitFor("the help page", [&] { return !desktop.opened().empty(); });
    EXPECT_THAT(desktop.opened()[0], EndsWith("archiving.html"));

    press("Eject");
    waitForText("Insert next tape");
    EXPECT_FALSE(library().drive().loaded);
    press("Stop...");
    clickButton("Stop", findAlert("Are you sure?"));
    waitUntilSpanningHasEnded();

    // Once the source has shrunk, what the first tape lacks fits on it.
    source.write("Shoot/clip3.mov", "late");
    const qint64 before = library().cartridge(kOne).bytesWritten;
    swapTape(kOne);
    app->archive({source / "Shoot"});
    findTransferRow(1, "Completed");
    EXPECT_EQ(library().cartridge(kOne).bytesWritten - before, 4);
}

TEST_F(Spanning, NoPartReadsAsTheWholeArchiveUntilTheLastHasCompleted)
{
    start(standAlone());
    findTransferRow(0, "Completed part 1 – more on the next tape");
    library().setIndexFails(kTwo, true);
    swapTape(kTwo);
    mountWhenLoaded();
    waitForText("Continue Spanning with Two?");
    press("Continue");
    clickButton("Stop", findAlert());
    findTransferRow(1, "Failed");
    findTransferRow(0, "Part 1 of 2 – archive not complete");
    waitUntilSpanningHasEnded();
    saveScreenshot(app->window(), "spanning-not-complete");

    const auto& transfers =
        app->window()->mainViewModel().archiveFlow().transfersViewModel().transferControllers();
    EXPECT_EQ(transfers[0]->state(), QVLTransferState::Success);
    const std::string log = readFile(transfers[1]->transferLogFilePath()).value();
    EXPECT_THAT(log, HasSubstr("\n\n-- Items on no tape --\n#1:                      clip3.mov\n"
                               "Path:                    Shoot\n"));
}

TEST_F(Spanning, EachPartSaysItIsOneOfTheWhole)
{
    start(standAlone());
    swapTape(kTwo);
    mountWhenLoaded();
    continueWith("Two", 1);
    findTransferRow(0, "Completed – part 1 of 2");
    findTransferRow(1, "Completed – part 2 of 2");
}

TEST_F(Spanning, TakesItsTapesFromALibrary)
{
    start(withChanger(), 8);
    findLibraryItem(library().elementAddress(sim::inDrive()));
    saveScreenshot(find("nextTapeWindow"), "next-tape-library");
    escape();
    waitForText("Move next tape");
    saveScreenshot(find("nextTapeWindow"), "next-tape-move");
    press("Library");

    drag(sim::inSlot(3), sim::inDrive());
    waitForState(app->drive(), State::NotMounted);
    press("Mount");
    continueWith("Two", 1);

    drag(sim::inMailSlot(), sim::inDrive());
    waitForState(app->drive(), State::Unformatted);
    waitFor("the label to be read", [&] { return app->drive()->barcode() == "SIM003"; });
    press("Format...");
    EXPECT_EQ(find<QLineEdit>("tapeNameTextField")->text(), "SIM003");
    EXPECT_FALSE(find("tapeBarcodeTextField")->isEnabled());
    QKeyEvent heldReturn(QEvent::KeyPress, Qt::Key_Return, {}, {}, true);
    QApplication::sendEvent(find("tapeNameTextField"), &heldReturn);
    EXPECT_TRUE(find("tapeNameTextField")->isEnabled()) << "A held Return began the format";
    press("Erase");
    continueWith("SIM003", 2);
    waitUntilSpanningHasEnded();
    EXPECT_TRUE(everyFileIsOnOneTape());
}

TEST_F(Spanning, GivesEachErrorItsOwnRemedy)
{
    start(standAlone());
    swapTape(kTwo);
    waitForText("Not Mounted Tape...");
    QAbstractButton* remedy = find<QAbstractButton>("firstButton");
    const auto failMount = [&](const QByteArray& code) {
        library().inject(
            {.tool = Tool::Mount, .line = "LTFS" + code + "E Oh dear.", .exitStatus = 1});
        const std::size_t mounts = library().toolRuns(Tool::Mount).size();
        click(remedy);
        waitFor("the failure", [&] { return remedy->isEnabled(); });
        EXPECT_EQ(library().toolRuns(Tool::Mount).size(), mounts + 1) << code.toStdString();
        return remedy->text();
    };

    for (const char* code : {"10004", "12012", "12045", "14013", "12016", "99999"})
        EXPECT_EQ(failMount(code), "Retry") << code;
    EXPECT_TRUE(showsText("Mount attempt failed"));
    for (const char* code : {"11027", "11220", "17168"}) {
        ASSERT_EQ(failMount(code), "Format...") << code;
        click(remedy);
        find("formatView");
        escape();
    }

    ASSERT_EQ(failMount("17146"), "Read more...");
    click(remedy);
    click(remedy);
    waitFor("the help page, twice", [&] { return desktop.opened().size() == 2; });
    EXPECT_THAT(desktop.opened(), Each(EndsWith("deep-recovery.html")));

    // A failed format is repeated through its sheet, and neither renames nor mounts.
    swapTape(kBlank);
    library().clearTrace();
    library().inject({.tool = Tool::Format, .exitStatus = 8});
    press("Format...");
    eraseTapeAs("Never", "");
    waitForText("Format attempt failed");
    EXPECT_NE(app->drive()->name(), "Never");
    EXPECT_THAT(library().toolRuns(Tool::Mount), IsEmpty());
    press("Retry");
    press("Cancel");
    press("Mount");
    waitForText("Tape not formatted");

    // The next cartridge is offered neither the remedy nor the Erase sheet of the last one.
    press("Format...");
    find("formatView");
    swapTape(kTwo);
    mountWhenLoaded();
    waitForText("Tape mounted");

    QFile busy(QString::fromStdString(app->drive()->mountPath() + "/busy"));
    ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
    press("Eject");
    waitForText("Can't unmount");
    EXPECT_TRUE(showsText("Stop..."));
    EXPECT_TRUE(library().drive().loaded);
    busy.close();
    press("Retry");
    waitForText("Insert next tape");
    EXPECT_FALSE(library().drive().loaded);
    EXPECT_EQ(library().toolRuns(Tool::Format).size(), 1);
}

TEST_F(Spanning, TwoDrivesNeverSpanAndAskTheirQuestionsInTurn)
{
    launch({.drives = {{}, {}},
            .cartridges = {smallTape(kOne, "One", sim::inDrive(0)),
                           smallTape(kTwo, "Two", sim::inDrive(1))}},
           4);
    app->archive({source / "Shoot"}, {0, 1});
    app->waitForTransfers();
    for (const auto& transfer :
         app->window()->mainViewModel().archiveFlow().transfersViewModel().transferControllers())
        EXPECT_EQ(transfer->state(), QVLTransferState::CancelledWithReason);
    waitUntilSpanningHasEnded();

    std::array<QFile, 2> busy;
    for (const int number : {0, 1}) {
        const QVTLTODrivePtr drive = app->drive(number);
        ASSERT_EQ(drive->state(), State::Mounted);
        busy[number].setFileName(QString::fromStdString(drive->mountPath() + "/busy"));
        ASSERT_TRUE(busy[number].open(QIODevice::WriteOnly));
    }
    app->archive({source / "Shoot/clip0.mov"}, {0, 1});
    waitFor("both questions",
            [&] { return app->window()->findChildren<AlertSheet*>().size() == 2; });
    for (QFile& file : busy)
        file.close();
    for (int question = 0; question < 2; ++question) {
        EXPECT_THAT(findAll<AlertSheet>(), SizeIs(1));
        clickButton("Retry", findAlert("Can't unmount"));
    }
    findTransferRow(2, "Completed");
    findTransferRow(3, "Completed");
}

enum class View { mount, question, format, formatting, library };

class SpanningUnplugged : public Spanning, public WithParamInterface<View> {};

TEST_P(SpanningUnplugged, EndsAndLetsTheProgramQuit)
{
    const View view = GetParam();
    start(view == View::library ? withChanger() : standAlone());
    if (view == View::question)
        escape();
    if (view == View::format || view == View::formatting) {
        swapTape(kBlank);
        press("Format...");
    }
    if (view == View::formatting) {
        library().inject({.tool = Tool::Format, .delay = sim::untilCleared});
        eraseTapeAs("Lost", "");
        waitFor("the format", [&] { return library().toolRuns(Tool::Format).size() == 1; });
        escape();
        find("formatView");
    }

    library().unplugDrive();
    library().clearFaults();
    waitFor("the work to end",
            [&] { return findAll<Sheet>().isEmpty() && app->delegate().canSelectTab(); });
    app->delegate().quit();
    waitFor("the program to quit", [&] { return app->hasTerminated(); });
}

INSTANTIATE_TEST_SUITE_P(InEachView, SpanningUnplugged,
                         Values(View::mount, View::question, View::format, View::formatting,
                                View::library));

} // namespace
} // namespace orvane::test
