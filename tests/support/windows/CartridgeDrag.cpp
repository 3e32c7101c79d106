#include "tests/support/windows/CartridgeDrag.h"

#include "app/drives/library/QVLLibrarySlotItem.h"
#include "app/drives/library/QVLLibraryViewController.h"
#include "tests/support/windows/Windows.h"

#include <QApplication>
#include <QDrag>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

namespace orvane::test {

namespace {

/// Drag events go to the window, which finds the widget under them as it does for a real drag.
template <typename Event>
bool sendDragEvent(const QMimeData& data, QWidget* widget, QPoint point)
{
    Event event(widget->mapTo(widget->window(), point), Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(widget->window()->windowHandle(), &event);
    return event.isAccepted();
}

void scrollTo(QWidget* widget)
{
    for (QScrollArea* area : findAll<QScrollArea>({}, widget->window())) {
        if (area->isAncestorOf(widget))
            area->ensureWidgetVisible(widget);
    }
}

} // namespace

QVLLibrarySlotItem* findLibraryItem(int address)
{
    const auto* view = find<QVLLibraryViewController>();
    waitFor(QString("the idle library element %1").arg(address), [&] {
        const QVLLibrarySlotItem* item = view->itemAtAddress(address);
        return item && !item->isBusy() && !view->isBusy();
    });
    return view->itemAtAddress(address);
}

bool dragCartridge(int fromAddress, int toAddress)
{
    QWidget* source = findLibraryItem(fromAddress);
    QWidget* target = find<QVLLibraryViewController>()->itemAtAddress(toAddress);
    const std::unique_ptr<QMimeData> data = pickUp(source);
    return data && target && drop(*data, target);
}

std::unique_ptr<QMimeData> pickUp(QWidget* item)
{
    scrollTo(item);
    const QPoint grip = item->rect().center();
    const QPoint pulled = grip + QPoint(QApplication::startDragDistance(), 0);
    QMouseEvent pull(QEvent::MouseMove, pulled, item->mapToGlobal(pulled), Qt::NoButton,
                     Qt::LeftButton, {});
    QTest::mousePress(item, Qt::LeftButton, {}, grip);
    QApplication::sendEvent(item, &pull);

    std::unique_ptr<QMimeData> data;
    if (const std::unique_ptr<QDrag> drag{item->window()->findChild<QDrag*>()}) {
        data = std::make_unique<QMimeData>();
        for (const QString& format : drag->mimeData()->formats())
            data->setData(format, drag->mimeData()->data(format));
    }
    QTest::mouseRelease(item, Qt::LeftButton, {}, pulled);
    return data;
}

bool hover(const QMimeData& data, QWidget* widget, QPoint point)
{
    return sendDragEvent<QDragMoveEvent>(data, widget, point);
}

void leave(QWidget* widget)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(widget->window()->windowHandle(), &event);
}

bool drop(const QMimeData& data, QWidget* widget)
{
    scrollTo(widget);
    if (hover(data, widget, widget->rect().center()))
        return sendDragEvent<QDropEvent>(data, widget, widget->rect().center());
    leave(widget);
    return false;
}

} // namespace orvane::test
