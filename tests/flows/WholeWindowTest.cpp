#include "app/base/ElidedLabel.h"
#include "app/drives/DiskTile.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/widgets/QVIProgressIndicator.h"
#include "engine/QVLTransferController.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/windows/FlowSteps.h"
#include "tests/support/windows/RunningApp.h"

#include <QApplication>
#include <QTest>

#include <filesystem>

namespace orvane::test {
namespace {

using Files = SimulatedLibrary::Files;

const QString kTape = "SIM001L8";
const QString kSecondTape = "SIM002L8";
constexpr int kMegabyte = 1 << 20;

sim::LibraryDescription oneTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = kTape, .volumeName = "Rushes"});
}

Files filesIn(const std::string& folder)
{
    Files files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[*pathRelativeTo(entry.path().native(), folder)] = *readFile(entry.path());
    }
    return files;
}

/// The product's own logs and hash lists aside.
Files footage(Files files)
{
    std::erase_if(files, [](const auto& file) { return pathExtension(file.first) != "mov"; });
    return files;
}

/// Waits until the drive's tile says this below the tape's name.
void waitForTileStatus(const RunningApp& app, const QString& status)
{
    auto* tile = static_cast<DiskTile*>(app.tile());
    waitFor("the tile to say " + status, [&] { return tile->subTextField()->text() == status; });
}

const QVLTransferController& archiveTransfer(const RunningApp& app, int row)
{
    auto& flow = app.window()->mainViewModel().archiveFlow();
    return *flow.transfersViewModel().transferControllers().at(row);
}

TEST(WholeWindow, ArchivesTwoFoldersToTwoTapes)
{
    REQUIRE_FUSE();
    const DesktopSpy desktop;
    const TemporaryFolder cards;
    for (int clip = 0; clip < 6; ++clip) {
        cards.write("Card A/A00" + std::to_string(clip) + ".mov", randomBytes(kMegabyte, clip));
        cards.write("Card B/B00" + std::to_string(clip) + ".mov", randomBytes(kMegabyte, 9 + clip));
    }
    RunningApp app({
        .drives = {{}, {}},
        .cartridges = {{kTape, sim::inDrive(0), "Master"}, {kSecondTape, sim::inDrive(1), "Clone"}},
    });
    app.library.failAfterWriting(kSecondTape, 9 * kMegabyte, sim::Effect::Pause);

    app.archive({cards / "Card A", cards / "Card B"}, {0, 1});
    auto* bar = find<QVIProgressIndicator>({}, findTransferRow(1, "Copying"));
    std::optional<std::pair<double, double>> barsWhenVerifying;
    QObject::connect(&archiveTransfer(app, 1), &QVLTransferController::stateChanged, bar,
                     [&](QVLTransferState state) {
                         if (state == QVLTransferState::Verifying)
                             barsWhenVerifying = {bar->doubleValue(), bar->subDoubleValue()};
                     });
    QWidget* firstRow = findTransferRow(0, "Completed");
    saveScreenshot(app.window(), "window-two-tapes");
    app.library.clearFaults();
    app.waitForTransfers();

    ASSERT_TRUE(barsWhenVerifying);
    EXPECT_LT(barsWhenVerifying->first, 100);
    EXPECT_EQ(barsWhenVerifying->second, 100);
    EXPECT_EQ(bar->doubleValue(), 100);
    for (const int row : {0, 1})
        EXPECT_EQ(archiveTransfer(app, row).state(), QVLTransferState::Success);
    for (const QString& tape : {kTape, kSecondTape})
        EXPECT_TRUE(footage(app.library.storedFiles(tape)) == filesIn(cards.path()));

    // Without a file manager on the bus, revealing opens the folder.
    clickButton("logButton", firstRow);
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened().empty(); }));
    EXPECT_THAT(desktop.opened(),
                testing::ElementsAre(parentPath(archiveTransfer(app, 0).transferLogFilePath())));
}

TEST(WholeWindow, ArchivesIntoANewFolderAndThenOnlyWhatChanged)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    const std::string untouched = randomBytes(kMegabyte);
    disk.write("Card/same.mov", untouched);
    disk.write("Card/edit.mov", "first cut");
    RunningApp app(oneTape());
    preferences::setEjectAfterArchive(preferences::kEjectNone);
    const auto archiveInto = [&](const Work& pickFolder) {
        dropPaths({disk / "Card"});
        clickButton("nextButton");
        app.mount();
        app.chooseTileItem("selectMenuItem");
        pickFolder();
        clickButton("Select");
        clickButton("addTransfersButton");
        app.waitForTransfers();
    };

    app.clickTab(MainTab::archive);
    archiveInto([] { makeBrowserFolder("a:b"); });
    const qint64 writtenAtFirst = app.library.cartridge(kTape).bytesWritten;
    disk.write("Card/edit.mov", "the second cut");
    clickButton("transfersButton");
    archiveInto([] { clickBrowserRow("a:b"); });

    EXPECT_EQ(archiveTransfer(app, 1).state(), QVLTransferState::Success);
    EXPECT_TRUE(showsText("a:b", findTransferRow(1, "Completed")));
    saveScreenshot(app.window(), "window-completed");
    EXPECT_LT(app.library.cartridge(kTape).bytesWritten - writtenAtFirst, kMegabyte);
    Files stored = footage(app.library.storedFiles(kTape));
    EXPECT_TRUE(stored["a%3Ab/Card/same.mov"] == untouched);
    stored.erase("a%3Ab/Card/same.mov");
    EXPECT_THAT(stored, testing::UnorderedElementsAre(
                            testing::Pair("a%3Ab/Card/edit.mov", "the second cut"),
                            testing::Pair(testing::StartsWith("a%3Ab/Card/"), "first cut")));
}

TEST(WholeWindow, RetrievesExactlyWhatIsTicked)
{
    REQUIRE_FUSE();
    const TemporaryFolder destination;
    RunningApp app(oneTape());
    app.library.addFiles(kTape, {{"Day 1/A/one.mov", "1"},
                                 {"Day 1/A/two.mov", "2"},
                                 {"Day 1/B/three.mov", "3"},
                                 {"Day 2/four.mov", "4"},
                                 {"Day 2/five.mov", "5"},
                                 {"Day 3/six.mov", "6"}});
    preferences::setRetrieveWithFullPath(true);
    app.clickTab(MainTab::retrieve);
    app.mount();

    app.chooseTileItem("selectMenuItem");
    clickBrowserRow("Day 1");
    tickBrowserRow("A");
    clickBrowserRow("Day 2");
    pressBrowserKey(Qt::Key_Right);
    pressBrowserKey(Qt::Key_Space);
    clickButton("Select");

    app.chooseTileItem("selectMenuItem");
    tickBrowserRow("Day 3");
    clickButton("Cancel");

    clickButton("nextButton");
    dropPaths({destination.path()});
    saveScreenshot(app.window(), "window-destination");
    clickButton("addTransfersButton");
    QWidget* row = findTransferRow(0, "Completed");
    saveScreenshot(app.window(), "window-retrieved");
    // The folder lies on the system's own volume, which has no name to show before it.
    const auto shown = [&](const char* field) {
        const QLabel* label = row->findChild<QLabel*>(field);
        return label->isVisible() ? label->text() : QString();
    };
    EXPECT_EQ(
        QStringList(
            {shown("sourceTextField"), shown("destinationTextField"), shown("pathTextField")}),
        QStringList({"Rushes", "", QString::fromStdString(lastPathComponent(destination.path()))}));

    EXPECT_EQ(footage(filesIn(destination.path())),
              (Files{{"Day 1/A/one.mov", "1"}, {"Day 1/A/two.mov", "2"}, {"Day 2/five.mov", "5"}}));
}

TEST(WholeWindow, KeepsTheChosenFolderWhileAnotherArchiveEnds)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    const std::string first = randomBytes(2 * kMegabyte);
    disk.write("First/a.mov", first);
    disk.write("Second/b.mov", "b");
    RunningApp app(oneTape());
    preferences::setEjectAfterArchive(preferences::kEjectNone);
    app.library.failAfterWriting(kTape, kMegabyte, sim::Effect::Pause);
    app.archive({disk / "First"});
    waitFor("the first archive to write", [&] { return app.library.faultFired(kTape); });

    clickButton("transfersButton");
    dropPaths({disk / "Second"});
    clickButton("nextButton");
    app.chooseTileItem("selectMenuItem");
    makeBrowserFolder("Day 2");
    clickButton("Select");
    app.library.clearFaults();
    app.waitForTransfers();

    EXPECT_TRUE(showsText("Day 2", app.tile()));
    clickButton("addTransfersButton");
    findTransferRow(1, "Completed");
    EXPECT_TRUE(footage(app.library.storedFiles(kTape))
                == (Files{{"First/a.mov", first}, {"Day 2/Second/b.mov", "b"}}));
}

TEST(WholeWindow, ReopenedBrowserKeepsTheRetrievePick)
{
    REQUIRE_FUSE();
    const TemporaryFolder destination;
    RunningApp app(oneTape());
    app.library.addFiles(kTape, {{"A/one.mov", "one"}, {"B/two.mov", "two"}});
    app.clickTab(MainTab::retrieve);
    app.mount();
    app.chooseTileItem("selectMenuItem");
    tickBrowserRow("A");
    clickButton("Select");
    waitForTileStatus(app, "A");

    app.chooseTileItem("selectMenuItem");
    EXPECT_EQ(browserColumns(), (QList<QStringList>{{"+A", "B"}}));
    clickButton("Select");
    waitForTileStatus(app, "A");

    app.chooseTileItem("selectMenuItem");
    tickBrowserRow("B");
    clickButton("Cancel");
    app.chooseTileItem("selectMenuItem");
    EXPECT_EQ(browserColumns(), (QList<QStringList>{{"+A", "B"}}));
    pressBrowserKey(Qt::Key_Return);

    clickButton("nextButton");
    dropPaths({destination.path()});
    clickButton("addTransfersButton");
    findTransferRow(0, "Completed");
    EXPECT_EQ(footage(filesIn(destination.path())), (Files{{"A/one.mov", "one"}}));
}

TEST(WholeWindow, ReopenedBrowserKeepsTheDestinationFolder)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    disk.write("A/clip.mov", "clip");
    RunningApp app(oneTape());
    app.library.addFiles(kTape, {{"B/old.mov", "old"}, {"C/old.mov", "old"}});
    preferences::setEjectAfterArchive(preferences::kEjectNone);
    app.clickTab(MainTab::archive);
    dropPaths({disk / "A"});
    clickButton("nextButton");
    app.mount();
    app.chooseTileItem("selectMenuItem");
    clickBrowserRow("B");
    clickButton("Select");

    for (const Work& leave : {Work([] { clickButton("Select"); }),
                              Work([] { clickBrowserRow("C"), clickButton("Cancel"); })}) {
        app.chooseTileItem("selectMenuItem");
        EXPECT_EQ(selectedBrowserRow(), "B");
        leave();
        waitForTileStatus(app, "B");
    }

    clickButton("addTransfersButton");
    EXPECT_TRUE(showsText("B", findTransferRow(0, "Completed")));
    EXPECT_TRUE(footage(app.library.storedFiles(kTape))
                == (Files{{"B/old.mov", "old"}, {"C/old.mov", "old"}, {"B/A/clip.mov", "clip"}}));
}

/// Goes through the archive flow with the source up to the drive step, picks the tape there, and
/// returns the button that adds the transfer.
QWidget* pickTheTape(RunningApp& app, const std::string& source)
{
    app.clickTab(MainTab::archive);
    dropPaths({source});
    clickButton("nextButton");
    app.mount();
    click(app.tile());
    return find("addTransfersButton");
}

/// The controls that Tab goes through, in their order from the first one.
QList<QWidget*> tabStops(QWidget* window, QWidget* first)
{
    QApplication::setActiveWindow(window);
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> stops = {first};
    for (;;) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        if (!window->focusWidget() || stops.contains(window->focusWidget()))
            return stops;
        stops << window->focusWidget();
    }
}

TEST(WholeWindow, TabReachesTheDrivesBeforeTheButtonThatAddsTheTransfer)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    disk.write("Card/a.mov", "frames");
    RunningApp app(oneTape());
    QWidget* add = pickTheTape(app, disk / "Card");

    const QList<QWidget*> stops = tabStops(app.window(), find("catalogButton"));
    const auto isInTile = [&](const QWidget* stop) {
        return stop == app.tile() || app.tile()->isAncestorOf(stop);
    };
    ASSERT_TRUE(stops.contains(add));
    ASSERT_TRUE(std::ranges::any_of(stops, isInTile));
    const auto lastInTile = std::ranges::find_if(stops.rbegin(), stops.rend(), isInTile);
    EXPECT_GT(stops.indexOf(add), stops.indexOf(*lastInTile));
}

TEST(WholeWindow, TheKeysThatAddAnArchiveCannotCancelIt)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    disk.write("Card/a.mov", randomBytes(8 * kMegabyte));
    RunningApp app(oneTape());
    app.library.failAfterWriting(kTape, 4 * kMegabyte, sim::Effect::Pause);
    QWidget* add = pickTheTape(app, disk / "Card");
    QApplication::setActiveWindow(app.window());
    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    QWidget* row = findTransferRow(0, "Copying");

    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space}) {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_FALSE(focused && row->isAncestorOf(focused)) << focused->objectName().toStdString();
        QTest::keyClick(focused ? focused : app.window(), key);
    }
    EXPECT_TRUE(findAll<AlertSheet>().isEmpty());
    app.library.clearFaults();
    app.waitForTransfers();
    EXPECT_EQ(archiveTransfer(app, 0).state(), QVLTransferState::Success);
}

} // namespace
} // namespace orvane::test
