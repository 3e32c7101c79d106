#include "app/drawing/Look.h"
#include "app/flows/browser/BrowserColumn.h"
#include "app/flows/browser/QVLBrowserWindowController.h"
#include "engine/record/QVLDriveFolder.h"
#include "tests/content/Trees.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/FlowSteps.h"

#include <QHelpEvent>
#include <QToolTip>

namespace orvane::test {
namespace {

using Columns = QList<QStringList>;
using testing::ElementsAre;
using enum QVLBrowserType;

class TapeBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        rig.library.addFiles("SIM001L8", {{"Day 1/A/one.mov", "1"},
                                          {"Day 1/A/two.mov", "2"},
                                          {"Day 1/report.txt", "3"},
                                          {"Day 1/.secret", "4"},
                                          {"Lone/Only/clip.mov", "5"},
                                          {"x%3Ay/.hidden-only", "6"},
                                          {"zebra.txt", "7"}});
        drive = rig.mountedDrive();
        // As the drive panel leaves a tape that nobody has picked from yet.
        drive->rootFileItem()->deselect();
        applyApplicationLook();
        window.show();
    }

    void open(QVLBrowserType type)
    {
        answers.clear();
        (new QVLBrowserWindowController(type, drive, [this](int answer) {
            answers.push_back(answer);
        }))->beginSheet(&window);
    }

    /// What a transfer would be given now.
    Names picked() const { return QVLDriveFolder(drive).prettyRelativePaths(); }

    /// Every node that is not off.
    Names states() const
    {
        Names lines;
        drive->rootFileItem()->enumerate([&](QVIFileItem& node) {
            const auto& item = static_cast<Item&>(node);
            if (item.controlState() != ControlState::Off || item.isStub())
                lines.push_back(item.path() + ' ' + std::to_string(int(item.controlState())));
        });
        std::ranges::sort(lines);
        return lines;
    }

    DriveRig rig{
        sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Rushes"})};
    QVTLTODrivePtr drive;
    std::vector<int> answers;
    QWidget window;
};

TEST_F(TapeBrowser, TicksByMouseAndKeyboard)
{
    open(RetrieveSelection);
    EXPECT_EQ(browserColumns(), (Columns{{"zebra.txt", "Day 1", "Lone", "x:y"}}));
    clickBrowserRow("x:y");
    EXPECT_EQ(browserColumns(), (Columns{{"zebra.txt", "Day 1", "Lone", "x:y"}, {}}));

    tickBrowserRow("Day 1");
    EXPECT_TRUE(showsText("Unselect All"));
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Space})
        pressBrowserKey(key);
    EXPECT_EQ(browserColumns(), (Columns{{"zebra.txt", "~Day 1", "Lone", "x:y"},
                                         {"+report.txt", "~A"},
                                         {"one.mov", "+two.mov"}}));
    saveScreenshot(find<QVLBrowserWindowController>(), "browser-ticks");

    pressBrowserKey(Qt::Key_Left);
    pressBrowserKey(Qt::Key_Space);
    EXPECT_EQ(browserColumns().value(1), (QStringList{"+report.txt", "A"}));

    clickButton("Unselect All");
    clickButton("Select All");
    EXPECT_EQ(browserColumns().first(), (QStringList{"+zebra.txt", "+Day 1", "+Lone", "+x:y"}));
    tickBrowserRow("Day 1");
    tickBrowserRow("Lone");
    pressBrowserKey(Qt::Key_Return);
    EXPECT_THAT(answers, ElementsAre(kBrowserConfirmed));
    EXPECT_THAT(picked(), testing::UnorderedElementsAre("x:y", "zebra.txt"));
}

TEST_F(TapeBrowser, RefusesNamesThatClashOrAreNoFolderNames)
{
    open(DestinationFolder);
    makeBrowserFolder("a:b");
    const Columns before = browserColumns();
    EXPECT_EQ(before, (Columns{{"a:b", "zebra.txt", "Day 1", "Lone", "x:y"}, {}}));

    for (const char* name : {"", ".", "..", "c/d", "a:b", "x:y", "Lone", "zebra.txt"}) {
        pressBrowserKey(Qt::Key_Left);
        makeBrowserFolder(name);
        EXPECT_EQ(browserColumns(), before.first(1)) << name;
    }

    clickBrowserRow("zebra.txt");
    EXPECT_FALSE(find<QWidget>("selectButton")->isEnabled());
    EXPECT_FALSE(find<QWidget>("browserActionButton")->isEnabled());
    pressBrowserKey(Qt::Key_Space);
    EXPECT_EQ(browserColumns(), before.first(1));
}

TEST_F(TapeBrowser, TheDestinationIsTheRowThatIsSelected)
{
    open(DestinationFolder);
    clickBrowserRow("Day 1");
    pressBrowserKey(Qt::Key_Backspace, Qt::ControlModifier);
    makeBrowserFolder("a:b");
    makeBrowserFolder("gone");
    saveScreenshot(find<QVLBrowserWindowController>(), "browser-destination");
    pressBrowserKey(Qt::Key_Backspace);
    EXPECT_EQ(browserColumns().size(), 4);
    pressBrowserKey(Qt::Key_Backspace, Qt::ControlModifier);
    clickButton("Select");
    EXPECT_THAT(picked(), ElementsAre("Day 1/a:b"));

    open(DestinationFolder);
    clickBrowserRow("Lone");
    makeBrowserFolder("outer");
    makeBrowserFolder("inner");
    clickBrowserRow("outer");
    clickButton("Select");
    EXPECT_THAT(picked(), ElementsAre("Lone/outer"));

    open(DestinationFolder);
    EXPECT_EQ(selectedBrowserRow(), "outer");
    clickButton("Select");
    EXPECT_THAT(picked(), ElementsAre("Lone/outer"));

    open(DestinationFolder);
    pressBrowserKey(Qt::Key_Left);
    pressBrowserKey(Qt::Key_Left);
    clickButton("Select");
    EXPECT_THAT(answers, ElementsAre(kBrowserConfirmed));
    EXPECT_THAT(QVLDriveFolder(drive).selectedPaths(), ElementsAre(drive->mountPath()));
}

TEST_F(TapeBrowser, CancelRestoresTheExactStates)
{
    // A destination browser changes the tree only on Select, so its cancel has nothing to restore.
    const struct {
        QVLBrowserType type;
        Work pick;
        QString shownRow;
        std::vector<int> answersToCancel;
    } earlierPicks[] = {
        {RetrieveSelection,
         [] { tickBrowserRow("Day 1"), tickBrowserRow("report.txt"); },
         "",
         {kBrowserCancelled}},
        {DestinationFolder, [] { clickBrowserRow("Lone"), clickBrowserRow("Only"); }, "Only", {}},
        {DestinationFolder,
         [] { clickBrowserRow("Day 1"), makeBrowserFolder("kept"); },
         "kept",
         {}},
    };
    for (const auto& [type, pick, shownRow, answersToCancel] : earlierPicks) {
        open(type);
        pick();
        clickButton("Select");
        const Names before = states();

        open(type);
        EXPECT_EQ(selectedBrowserRow(), shownRow);
        tickBrowserRow("Day 1");
        if (type == DestinationFolder) {
            makeBrowserFolder("dropped");
            makeBrowserFolder("too");
        }
        pressBrowserKey(Qt::Key_Escape);
        EXPECT_EQ(states(), before);
        EXPECT_EQ(answers, answersToCancel);
    }

    open(DestinationFolder);
    clickBrowserRow("Day 1");
    clickBrowserRow("kept");
    pressBrowserKey(Qt::Key_Backspace, Qt::ControlModifier);
    clickButton("Cancel");
    EXPECT_THAT(picked(), ElementsAre("Day 1/kept"));
}

TEST_F(TapeBrowser, ColumnsTakeTheRoomOfAWiderSheetAndWidenByHand)
{
    const QString name = "A001C0001_230101_R1AB.mov";
    writeFile(drive->mountPath() + "/Lone/" + name.toStdString());
    runOffMainThread(
        [&] { EXPECT_TRUE(succeeded(rig.manager.synchronousIndexAndCatalogDrive(drive))); });
    open(RetrieveSelection);
    auto* sheet = find<QVLBrowserWindowController>();
    clickBrowserRow("Lone");
    const auto columns = findAll<BrowserColumn>({}, sheet);
    BrowserColumn* lone = columns.value(1);
    ASSERT_TRUE(lone && lone->folder() && lone->folder()->encodedName() == "Lone");
    const auto tooltipOfRow = [&](int row) {
        const QPoint place = lone->visualRect(lone->model()->index(row, 0)).center();
        QHelpEvent help(QEvent::ToolTip, place, lone->viewport()->mapToGlobal(place));
        QCoreApplication::sendEvent(lone->viewport(), &help);
        return help.isAccepted() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(browserColumns().value(1), (QStringList{"+" + name, "+Only"}));
    EXPECT_TRUE(tooltipOfRow(0).contains(name));
    saveScreenshot(sheet, "browser-long-names");

    const int before = lone->width();
    sheet->resize(sheet->width() + 400, sheet->height());
    waitFor("the columns to widen", [&] { return lone->width() > before + 100; });
    EXPECT_EQ(tooltipOfRow(0), QString());
    saveScreenshot(sheet, "browser-wide");

    // The line at a column's right edge widens it, whatever room the sheet has.
    sheet->resize(sheet->minimumSize());
    QWidget* frame = lone->parentWidget();
    waitFor("the columns to narrow", [&] { return frame->width() < before + 20; });
    const int narrow = frame->width();
    const QPoint grip(frame->width() - 2, frame->height() / 2);
    for (const auto& [type, place] : {std::pair{QEvent::MouseButtonPress, grip},
                                      {QEvent::MouseMove, grip + QPoint(250, 0)},
                                      {QEvent::MouseButtonRelease, grip + QPoint(250, 0)}}) {
        QMouseEvent event(type, place, frame->mapToGlobal(place), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
        QCoreApplication::sendEvent(frame, &event);
    }
    waitFor("the column to widen", [&] { return frame->width() == narrow + 250; });
    EXPECT_EQ(tooltipOfRow(0), QString());
}

TEST_F(TapeBrowser, FollowsTheTapeThroughANewIndexAndAnUnmount)
{
    open(DestinationFolder);
    clickBrowserRow("Lone");
    makeBrowserFolder("a:b");
    runOffMainThread(
        [&] { EXPECT_TRUE(succeeded(rig.manager.synchronousIndexAndCatalogDrive(drive))); });
    clickButton("Select");
    EXPECT_THAT(picked(), ElementsAre("Lone/a:b"));

    open(RetrieveSelection);
    ASSERT_TRUE(succeeded(rig.unmount(drive)));
    EXPECT_TRUE(findAll<Sheet>().isEmpty());
    EXPECT_THAT(answers, testing::Not(testing::Contains(kBrowserConfirmed)));
}

} // namespace
} // namespace orvane::test
