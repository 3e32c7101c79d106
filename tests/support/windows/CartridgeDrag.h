#pragma once

#include <QMimeData>
#include <QPoint>

#include <memory>

class QWidget;

// Dragging in the library view that is on screen. Places go by their element address, which
// SimulatedLibrary::elementAddress() knows.

namespace orvane {
class QVLLibrarySlotItem;
}

namespace orvane::test {

/// The item for that address, once the view has read the library and is not busy.
QVLLibrarySlotItem* findLibraryItem(int address);

/// Drags a cartridge and lets go of it, scrolling as needed. It returns, without waiting for the
/// robot, whether the drop was taken.
bool dragCartridge(int fromAddress, int toAddress);

// The steps of a drag. The off-screen platform abandons each drag at once, so these carry its data
// on by hand.

/// Presses and pulls with the mouse. Null when no drag begins.
std::unique_ptr<QMimeData> pickUp(QWidget* item);
/// Holds the data over a point of the widget, and returns whether a drop would be taken there.
bool hover(const QMimeData& data, QWidget* widget, QPoint point);
void leave(QWidget* widget);
/// Lets go over the middle of the widget, and returns whether the drop was taken.
bool drop(const QMimeData& data, QWidget* widget);

} // namespace orvane::test
