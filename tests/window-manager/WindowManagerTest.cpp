#include "app/base/Sheet.h"
#include "tests/support/windows/RunningApp.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

// What a user sees of each window once a window manager has placed it and drawn its title bar, at
// the scale that the test program was started with.

namespace orvane::test {
namespace {

sim::LibraryDescription oneTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Day 1"});
}

QWidgetList visibleWindows()
{
    QWidgetList windows = QApplication::topLevelWidgets();
    windows.removeIf([](const QWidget* window) { return !window->isVisible(); });
    return windows;
}

/// The frame that the window manager has drawn around the window, as the manager tells it. Qt's
/// own idea of it may have been taken while the manager was still at work, and kept.
std::optional<QRect> frameOf(const QWidget* window)
{
    QProcess xprop;
    xprop.start("xprop", {"-display", qEnvironmentVariable("WINDOW_MANAGER_DISPLAY"), "-id",
                          QString::number(window->winId()), "_NET_FRAME_EXTENTS"});
    xprop.waitForFinished();
    static const QRegularExpression format(R"(= (\d+), (\d+), (\d+), (\d+))");
    const auto extents = format.match(QString::fromUtf8(xprop.readAllStandardOutput()));
    if (!extents.hasMatch())
        return std::nullopt;
    const auto points = [&](int index) {
        return qRound(extents.captured(index).toInt() / window->devicePixelRatioF());
    };
    return window->geometry().marginsAdded(QMargins(points(1), points(3), points(2), points(4)));
}

/// The window manager has framed the window with a title bar; nothing when the window goes away
/// by itself meanwhile, as a progress sheet does.
std::optional<QRect> waitForTitleBar(const QPointer<QWidget>& window)
{
    if (!window)
        return std::nullopt;
    const QString title = window->windowTitle();
    std::optional<QRect> frame;
    waitFor(QString("a title bar above %1").arg(title), [&] {
        QTest::qWait(20);
        if (!window || !window->isVisible())
            return true;
        frame = frameOf(window);
        return frame && window->geometry().top() - frame->top() >= 8;
    });
    return window && window->isVisible() ? frame : std::nullopt;
}

/// Why the window and its title bar are not all on the screen; empty when they are.
QString placementFault(const QWidget* window, QRect frame)
{
    const QRect area = window->screen()->availableGeometry();
    QString fault;
    if (!area.contains(frame))
        QDebug(&fault) << "its frame" << frame << "reaches beyond" << area;
    return fault;
}

/// Whether the middle of the frame lies near the middle of the screen's available area. The frame
/// is only guessed at when the window is placed, before the manager has drawn it.
bool isInTheMiddle(const QWidget* window, QRect frame)
{
    const QRect area = window->screen()->availableGeometry();
    const QPoint offset = frame.center() - area.center();
    return std::abs(offset.x()) <= area.width() / 50 && std::abs(offset.y()) <= area.height() / 50;
}

/// The commands of the menu bar, without those that end the program or work on a text.
QList<QAction*> commandsOf(const QMenuBar& bar)
{
    QList<QAction*> commands;
    for (const QAction* menu : bar.actions()) {
        if (menu->text() != "&Edit")
            commands += menu->menu()->actions();
    }
    commands.removeIf([](const QAction* item) {
        return item->isSeparator() || !item->isVisible() || item->text() == "Quit Orvane";
    });
    return commands;
}

TEST(WindowManager, EveryWindowOpensInTheMiddleWithItsTitleBarOnTheScreenAndClosesOnEscape)
{
    RunningApp app(oneTape());
    const auto mainFrame = waitForTitleBar(app.window());
    ASSERT_TRUE(mainFrame);
    EXPECT_EQ(placementFault(app.window(), *mainFrame), "");

    QStringList opened;
    for (QAction* item : commandsOf(*app.window()->menuBar())) {
        const QWidgetList before = visibleWindows();
        item->trigger();
        QPointer<QWidget> window;
        // Most commands open nothing of their own, and those that do, do so at once.
        for (int round = 0; round < 10 && !window; ++round) {
            QTest::qWait(20);
            for (QWidget* shown : visibleWindows()) {
                if (!before.contains(shown) && shown->windowType() != Qt::Popup)
                    window = shown;
            }
        }
        if (!window)
            continue;
        // A window may settle its place once it is shown.
        QTest::qWait(100);
        const auto frame = waitForTitleBar(window);
        if (!frame)
            continue;
        const QString name = item->text() + " (" + window->metaObject()->className() + ")";
        opened << name;
        EXPECT_EQ(placementFault(window, *frame), "") << name.toStdString();
        // A sheet stands over the window that it belongs to.
        if (!qobject_cast<Sheet*>(window) || !window->parentWidget()) {
            EXPECT_TRUE(isInTheMiddle(window, *frame))
                << name.toStdString() << " has its frame at " << frame->x() << "," << frame->y()
                << ", " << frame->width() << " by " << frame->height();
        } else {
            EXPECT_TRUE(window->parentWidget()->frameGeometry().contains(frame->center()))
                << name.toStdString() << " has its frame at " << frame->x() << "," << frame->y();
        }

        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !window || !window->isVisible(); }))
            << name.toStdString() << " stays open on Escape";
        if (window)
            window->close();
    }
    std::cout << "Opened " << opened.join(", ").toStdString() << '\n';
    for (const char* expected : {"Settings...", "Console", "Transfer Logs", "About Orvane"})
        EXPECT_EQ(opened.filter(expected).size(), 1) << expected;
}

} // namespace
} // namespace orvane::test
