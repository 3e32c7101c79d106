#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <iostream>

// Stands in for the user inside the real program, where no URL can: it chooses Mount from a drive's
// menu until the tape is mounted, and says when it is. Qt loads this library when
// QT_LOAD_TESTABILITY is set.

namespace {

constexpr int kMillisecondsBetweenLooks = 200;

QAction* findMountItem()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* item = window->findChild<QAction*>("mountMenuItem"))
            return item;
    }
    return nullptr;
}

} // namespace

extern "C" Q_DECL_EXPORT void qt_testability_init()
{
    auto* timer = new QTimer(qApp);
    timer->callOnTimeout([timer] {
        QAction* item = findMountItem();
        if (!item || !item->isEnabled())
            return;
        if (item->text() == "Mount")
            return item->trigger();
        timer->stop();
        std::cout << "The tape is mounted." << std::endl;
    });
    timer->start(kMillisecondsBetweenLooks);
}
