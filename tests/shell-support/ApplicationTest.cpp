#include "app/base/AlertSheet.h"
#include "app/base/Sheet.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/shell/console/QVLConsoleViewModel.h"
#include "app/shell/crashes/CrashReporter.h"
#include "app/shell/logs/QVLLogWindowController.h"
#include "engine/logs/QVLLogInfo.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/OneShot.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/HttpServer.h"
#include "tests/support/windows/RunningApp.h"

#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <sys/resource.h>

namespace orvane::test {
namespace {

sim::LibraryDescription oneTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Day 1"});
}

QWidgetList windowsBesides(const QWidget* mainWindow)
{
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.removeIf([&](QWidget* window) { return window == mainWindow || !window->isVisible(); });
    return windows;
}

/// The Edit menu's need a text to work on.
QList<QAction*> commandsOf(const QMenuBar& bar)
{
    QList<QAction*> commands;
    for (const QAction* menu : bar.actions()) {
        if (menu->text() != "&Edit")
            commands += menu->menu()->actions();
    }
    commands.removeIf([](QAction* item) { return item->isSeparator() || !item->isVisible(); });
    return commands;
}

TEST(MenuBar, EveryItemWorksInAFreshHome)
{
    REQUIRE_FUSE();
    const DesktopSpy desktop;
    RunningApp app(oneTape());
    app.clickTab(MainTab::retrieve);
    const auto effects = [&] {
        return std::tuple(desktop.opened(), desktop.mailArguments(),
                          find<QVLMainViewController>()->activeTab());
    };

    const QList<QAction*> commands = commandsOf(*app.window()->menuBar());
    ASSERT_FALSE(commands.isEmpty());
    for (QAction* item : commands) {
        if (item->text() == "Quit Orvane")
            continue;
        const auto before = effects();
        item->trigger();
        // A progress sheet cannot be closed, and goes when its work has had its effect.
        bool hasOpenedAWindow = false;
        waitFor(item->text() + " to do something", [&] {
            for (QWidget* window : windowsBesides(app.window()))
                hasOpenedAWindow |= window->close();
            return hasOpenedAWindow || effects() != before;
        });
    }

    app.chooseMenuItem("Console");
    auto* console = find<QPlainTextEdit>("consoleText");
    waitFor("the console to have the focus", [&] { return console->hasFocus(); });
    app.chooseMenuItem("Select All");
    EXPECT_TRUE(console->textCursor().selectedText().contains("Session started"));

    sendLogMessage("famous last words");
    app.chooseMenuItem("Quit Orvane");
    waitFor("the end", [&] { return app.hasTerminated(); });
    EXPECT_THAT(readFile(QVLConsoleViewModel::consoleFilePath()).value(),
                testing::ContainsRegex("famous last words.*Session Quit"));
}

TEST(MenuBar, WhatTheDesktopCannotOpenIsToldWithItsPathAndLogged)
{
    REQUIRE_FUSE();
    const DesktopSpy desktop(DesktopSpy::Tools::failing);
    const LogSpy log;
    RunningApp app(oneTape());
    app.clickTab(MainTab::retrieve);
    app.mount();
    waitFor("the catalogue", [&] { return app.window()->mainViewModel().catalogIsReady(); });

    app.chooseMenuItem("Tape Catalog");
    AlertSheet* alert = findAlert("The desktop could not open “LTO Archive”");
    waitFor("the opener", [&] { return !desktop.opened().empty(); });
    const QString catalog = QString::fromStdString(desktop.opened().front());
    EXPECT_TRUE(alert->alert().informativeText.contains("It is at:\n" + catalog + "\n"));
    EXPECT_TRUE(showsText("no method available", alert));
    saveScreenshot(alert->window(), "desktop-could-not-open");
    EXPECT_TRUE(log.contains("Could not open " + catalog));
    clickButton("OK", alert);

    app.chooseMenuItem("Share Console History...");
    alert = findAlert("The desktop could not open");
    EXPECT_TRUE(showsText(QString::fromStdString(QVLConsoleViewModel::consoleFilePath()), alert));
}

/// The visible windows, and sheets, that reach beyond the screen's available area.
QStringList windowsBeyondTheScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList beyond;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !area.contains(window->frameGeometry()))
            beyond << window->metaObject()->className();
    }
    return beyond;
}

TEST(Windows, OpenWithinTheScreenAndComeBackAtTheSizeTheUserGave)
{
    RunningApp app(oneTape());
    for (const char* item : {"Transfer Logs", "Console", "Settings...", "About Orvane",
                             "Contact Support...", "Check for Updates..."}) {
        app.chooseMenuItem(item);
        QTest::qWait(0);
        EXPECT_THAT(windowsBeyondTheScreen(), testing::IsEmpty()) << item;
        saveScreenshot(QApplication::activeWindow(), QString("placed-") + item);
    }
    for (QWidget* window : windowsBesides(app.window()))
        window->close();
    Sheet::endAllSheets();

    app.chooseMenuItem("Transfer Logs");
    auto* logs = find<QVLLogWindowController>();
    logs->resize(620, 380); // as the user drags its corner
    logs->close();
    // One that grew too large on another screen, or at another scale.
    UserDefaults::standard().setValue("WindowSize orvane::QVLConsoleWindowController", "5000x3000");
    app.restart();

    app.chooseMenuItem("Transfer Logs");
    EXPECT_EQ(find<QVLLogWindowController>()->size(), QSize(620, 380));
    app.chooseMenuItem("Console");
    QTest::qWait(0);
    EXPECT_THAT(windowsBeyondTheScreen(), testing::IsEmpty());
}

/// How far the middle of the window's frame lies from the middle of the screen's available area.
int distanceFromTheMiddle(const QWidget* window)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return (window->frameGeometry().center() - area.center()).manhattanLength();
}

TEST(Windows, TheConsoleAndTransferLogsOpenInTheMiddleAndCloseOnEscape)
{
    // Left to place a window, a window manager may put it partly below the screen.
    writeFile(joinPath(QVLLogInfo::transferLogsFolder(), "a.txt"), "Copied");
    RunningApp app(oneTape());
    for (const char* item : {"Transfer Logs", "Console"}) {
        app.chooseMenuItem(item);
        QTest::qWait(0);
        QWidget* window = QApplication::activeWindow();
        EXPECT_THAT(windowsBeyondTheScreen(), testing::IsEmpty()) << item;
        EXPECT_LE(distanceFromTheMiddle(window), 2) << item;

        // The list of logs and the console's text have the focus, and leave the key to the window.
        waitFor("the focus",
                [&] { return window->focusWidget() && window->focusWidget()->hasFocus(); });
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << item;
    }
}

TEST(InfoRibbon, ItsClickChecksForUpdates)
{
    REQUIRE_FUSE();
    const RunningApp app(oneTape());
    app.window()->findChild<QAbstractButton*>("infoRibbonButton")->click();
    EXPECT_TRUE(findAlert("could not check for updates"));
}

TEST(Program, AsksAboutItsCrashAtTheNextStart)
{
    REQUIRE_FUSE();
    const HttpServer server;
    UserDefaults::standard().setValue(serviceSettingKey(Service::crashReports),
                                      server.url().toString());
    {
        const OneShot<Result<ExitStatus>> ended;
        const SimulatedLibrary library(oneTape());
        const ChildProcess program({.program = places::programFolder() + "/orvane"}, {}, ended);
        const rlimit noCore{};
        ::prlimit(program.processId(), RLIMIT_CORE, &noCore, nullptr);
        waitFor("crash reporting", [] { return isDirectory(CrashReporter::reportsFolder()); });
        program.sendSignal(SIGSEGV);
        EXPECT_FALSE(ended.wait()->value().succeeded());
    }

    const RunningApp app(oneTape());
    clickButton("Don't Send", findAlert("Something unexpected happened."));
    EXPECT_TRUE(listDirectory(CrashReporter::reportsFolder()).value().empty());
    EXPECT_TRUE(server.requests().isEmpty());
}

} // namespace
} // namespace orvane::test
