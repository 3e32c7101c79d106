#include "app/drawing/Look.h"
#include "app/shell/logs/QVIDirectoryMonitor.h"
#include "app/shell/logs/QVLLogWindowController.h"
#include "app/shell/logs/QVLOutlineView.h"
#include "engine/logs/LogFile.h"
#include "engine/logs/QVLLogInfo.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Queues.h"
#include "platform/Text.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/windows/RunningApp.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <fstream>

namespace orvane::test {
namespace {

using testing::ElementsAre;

QStringList titlesOf(const std::vector<QVIOutlineViewNode>& nodes)
{
    QStringList titles;
    for (const QVIOutlineViewNode& node : nodes)
        titles << node.nodeTitle
                      + (node.isLeaf ? "" : '(' + titlesOf(node.children).join(' ') + ')');
    return titles;
}

TEST(LogFolder, ShowsFoldersAndLogsInNumericOrderAndFollowsNoLink)
{
    const TemporaryFolder folder;
    for (const char* name :
         {"b10.txt", "b9.txt", "b009.txt", "b99999999999999999999999.txt", "a.txt", "B.txt",
          "é.txt", ".hidden.txt", "other.log", ".folder/in.txt", "rejected/.only",
          ".orvane-draft Orvane Log - being written.txt"})
        folder.write(name);
    ASSERT_TRUE(succeeded(createDirectories(folder / "empty")));
    ASSERT_EQ(::symlink(".", (folder / "loop").c_str()), 0);

    const QVIDirectoryMonitor monitor(folder.path(), {});
    EXPECT_THAT(titlesOf(QVIOutlineViewNode::withItems(monitor.sortedContents())),
                ElementsAre(".folder(in.txt)", "B.txt", "a.txt", "b009.txt", "b9.txt", "b10.txt",
                            "b99999999999999999999999.txt", "empty", "rejected()", "é.txt"));
}

TEST(LogFolder, ListsEveryLogOfOneName)
{
    const TemporaryFolder folder;
    const std::string name = "Orvane Log - 2024-03-05 at 14.07.09 - Day - Demo";
    for (int written = 0; written < 2; ++written) {
        auto log = LogFile::createDraftFor(folder / (name + ".txt"));
        ASSERT_TRUE(succeeded(log));
        ASSERT_TRUE(succeeded(log->publishAs(folder / (name + ".txt"))));
    }

    const QVIDirectoryMonitor monitor(folder.path(), {});
    EXPECT_THAT(titlesOf(QVIOutlineViewNode::withItems(monitor.sortedContents())),
                ElementsAre(toQString(name + " 2.txt"), toQString(name + ".txt")));
}

TEST(LogFolder, ChangesComeInBatchesAlsoFromFoldersThatAppearLater)
{
    Clock::setRate(0);
    const TemporaryFolder disk;
    std::vector<std::string> batches;
    QVIDirectoryMonitor monitor(disk / "logs",
                                [&](const std::string& path, auto) { batches.push_back(path); });
    const auto endBatch = [&] {
        QCoreApplication::processEvents();
        Clock::advance(500ms);
        QCoreApplication::processEvents();
        return std::exchange(batches, {});
    };
    monitor.startMonitoring();

    disk.write("logs/day/a.txt");
    EXPECT_THAT(endBatch(), ElementsAre(disk / "logs/day"));

    for (int line = 0; line < 3; ++line) {
        std::ofstream(disk / "logs/day/a.txt", std::ios::app) << "line\n";
        QCoreApplication::processEvents();
        Clock::advance(100ms);
    }
    EXPECT_THAT(endBatch(), ElementsAre(disk / "logs/day/a.txt"));

    ASSERT_TRUE(succeeded(removeRecursively(disk / "logs")));
    endBatch();
    disk.write("logs/b.txt");
    EXPECT_THAT(endBatch(), ElementsAre(disk / "logs/b.txt"));

    monitor.stopMonitoring();
    disk.write("logs/c.txt");
    EXPECT_THAT(endBatch(), ElementsAre());
}

std::string pathOfLog(const std::string& name)
{
    return joinPath(QVLLogInfo::transferLogsFolder(), name);
}

QTreeWidgetItem* findRow(const QString& title)
{
    const auto rows = [&] {
        return find<QVLOutlineView>()->findItems(title, Qt::MatchContains | Qt::MatchRecursive);
    };
    waitFor("the row " + title, [&] { return !rows().isEmpty(); });
    return rows().first();
}

QPoint centreOfRow(const QString& title)
{
    return find<QVLOutlineView>()->visualItemRect(findRow(title)).center();
}

void clickRow(const QString& title, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(find<QVLOutlineView>()->viewport(), Qt::LeftButton, modifiers,
                      centreOfRow(title));
}

void chooseFromContextMenu(const QString& title, const QString& command)
{
    QWidget* viewport = find<QVLOutlineView>()->viewport();
    const QPoint position = centreOfRow(title);
    QTest::mouseClick(viewport, Qt::RightButton, {}, position);
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, viewport->mapToGlobal(position));
    QCoreApplication::sendEvent(viewport, &event);

    auto* menu = find<QMenu>();
    for (QAction* action : menu->actions()) {
        if (action->text() == command)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
}

void waitForPreview(const QString& text)
{
    waitFor("a preview of " + text,
            [&] { return find<QPlainTextEdit>("logPreview")->toPlainText().contains(text); });
}

class LogWindow : public testing::Test {
protected:
    LogWindow()
    {
        Clock::setRate(10);
        applyApplicationLook();
    }
    ~LogWindow() override { waitForBackgroundWork(); }

    void openWith(std::initializer_list<std::string> logs)
    {
        for (const std::string& name : logs)
            writeFile(pathOfLog(name), "Text of " + name);
        window = std::make_unique<QVLLogWindowController>("Transfer Logs");
        showWindow(window.get());
    }

    static void waitForRowCount(int count)
    {
        waitFor("the rows", [&] { return find<QVLOutlineView>()->topLevelItemCount() == count; });
    }

    std::unique_ptr<QVLLogWindowController> window;
};

TEST_F(LogWindow, ARefreshKeepsThePositionOfTheSelectionAndTheOpenFolders)
{
    openWith({"b.txt", "d.txt", "old/x.txt"});
    waitForPreview("Text of b.txt");
    findRow("old")->setExpanded(true);
    clickRow("d.txt");
    waitForPreview("Text of d.txt");

    writeFile(pathOfLog("c.txt"), "Text of c.txt");
    waitForPreview("Text of c.txt");
    EXPECT_TRUE(findRow("old")->isExpanded());

    std::ofstream(pathOfLog("c.txt"), std::ios::app) << ", continued";
    waitForPreview("Text of c.txt, continued");

    clickRow("old");
    EXPECT_TRUE(waitUntil([] { return find<QPlainTextEdit>()->toPlainText().isEmpty(); }));
}

TEST_F(LogWindow, TrashingFromTheMenuMovesOnlyASelectionThatIsTrashedOrLast)
{
    openWith({"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    const auto trash = [](const QString& title, int rowsLeft) {
        chooseFromContextMenu(title, "Move to Trash");
        waitForRowCount(rowsLeft);
        return lastPathComponent(find<QVLOutlineView>()->selectedPaths().at(0));
    };
    clickRow("c.txt");
    EXPECT_EQ(trash("d.txt", 4), "c.txt");
    EXPECT_EQ(trash("c.txt", 3), "b.txt");
    clickRow("e.txt");
    EXPECT_EQ(trash("a.txt", 2), "e.txt");
}

TEST_F(LogWindow, OnlyControlDeleteInThisWindowTrashesTheSelection)
{
    openWith({"a.txt", "b.txt", "c.txt", "d.txt"});
    clickRow("b.txt", Qt::ControlModifier);
    auto* outline = find<QVLOutlineView>();

    QLineEdit otherWindow;
    showWindow(&otherWindow);
    QTest::keyClick(&otherWindow, Qt::Key_Delete, Qt::ControlModifier);
    QTest::keyClick(outline, Qt::Key_Delete);
    QTest::keyClick(outline, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    waitForBackgroundWork();
    EXPECT_EQ(listDirectory(pathOfLog({}))->size(), 4);

    QTest::keyClick(outline, Qt::Key_Delete, Qt::ControlModifier);
    waitForRowCount(2);
    QTest::keyClick(find<QPlainTextEdit>(), Qt::Key_Backspace, Qt::ControlModifier);
    waitForRowCount(1);
    findRow("d.txt");
}

TEST_F(LogWindow, ALongLogIsReadAsFarAsItIsScrolled)
{
    QString text;
    for (int line = 0; line < 20'000; ++line)
        text += QString("Scène %1 ✓ verified\n").arg(line);
    writeFile(pathOfLog("a.txt"), text.toStdString());
    openWith({});
    waitForPreview("Scène 0 ");
    auto* preview = find<QPlainTextEdit>();
    EXPECT_LT(preview->blockCount(), 10'000);

    waitFor("the last line", [&] {
        preview->verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
        return preview->blockCount() > 20'000;
    });
    EXPECT_TRUE(preview->toPlainText() == text);

    const int place = preview->verticalScrollBar()->value();
    writeFile(pathOfLog("b.txt"));
    findRow("b.txt");
    writeFile(pathOfLog("c.txt"));
    findRow("c.txt");
    EXPECT_EQ(preview->verticalScrollBar()->value(), place);
}

TEST_F(LogWindow, ANarrowWindowNarrowsTheListRatherThanThePreview)
{
    openWith({"a.txt"});
    waitForPreview("Text of a.txt");
    const auto widths = [] {
        auto* splitter = find<QSplitter>();
        return std::pair(splitter->widget(0)->width(), splitter->widget(1)->width());
    };
    // The second as at twice the size on a screen of 1920 by 1200.
    for (const auto& [windowWidth, expected] :
         {std::pair(1140, std::pair(470, 669)), std::pair(958, std::pair(394, 563))}) {
        window->resize(windowWidth, 598);
        const std::pair<int, int> wanted = expected;
        EXPECT_TRUE(waitUntil([&] { return widths() == wanted; }))
            << windowWidth << ": " << widths().first << " and " << widths().second;
    }
}

TEST(LogWindowInTheApplication, ANewLogAppearsPreviewsAndCanBeRevealedAndTrashed)
{
    REQUIRE_FUSE();
    const DesktopSpy desktop;
    const TemporaryFolder disk;
    RunningApp app(
        {.drives = {{}},
         .cartridges = {{.barcode = "SIM001L8", .place = sim::inDrive(), .volumeName = "Demo"}}});
    app.chooseMenuItem("Transfer Logs");
    waitForText("No Transfer Logs");

    app.archive({disk.write("clip.mov", "picture")});
    app.waitForTransfers();
    waitForPreview("clip.mov");
    EXPECT_THAT(find<QPlainTextEdit>("logPreview")->toPlainText().toStdString(),
                testing::ContainsRegex("LTFS[^\n]* [0-9]+\\.[0-9]+"));
    const std::string name = lastPathComponent(find<QVLOutlineView>()->selectedPaths().at(0));

    chooseFromContextMenu(toQString(name), "Show in File Manager");
    waitFor("the file manager", [&] { return !desktop.opened().empty(); });
    EXPECT_THAT(desktop.opened(), ElementsAre(QVLLogInfo::transferLogsFolder()));

    chooseFromContextMenu(toQString(name), "Move to Trash");
    waitForText("No Transfer Logs");
    EXPECT_TRUE(itemExists(joinPath(parentPath(places::dataFolder()), "Trash/files/" + name)));
}

TEST(LogWindowInTheApplication, ALogThatAKillCutOffIsNamedAndShownAsCutOffAtTheNextStart)
{
    const std::string name = "Orvane Log - 2026-01-02 at 10.00.00 - Card - Demo";
    writeFile(pathOfLog(".orvane-draft " + name), "Orvane:                  1.0 (1)\n");
    const LogSpy console;
    RunningApp app({});
    app.chooseMenuItem("Transfer Logs");
    clickRow("Cut Off");
    waitForPreview("-- Cut off --");
    EXPECT_THAT(find<QVLOutlineView>()->selectedPaths(),
                ElementsAre(pathOfLog(name + " - Cut Off.txt")));
    EXPECT_TRUE(
        console.contains(toQString("It is kept, incomplete, as '" + name + " - Cut Off.txt'")))
        << console.lines().join('\n').toStdString();
}

} // namespace
} // namespace orvane::test
