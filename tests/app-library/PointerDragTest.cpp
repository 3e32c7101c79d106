#include "app/drives/library/QVLLibrarySlotItem.h"
#include "app/drives/library/QVLLibraryWindowController.h"
#include "app/widgets/QVLDottedLineBox.h"
#include "platform/Queues.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/CartridgeDrag.h"
#include "tests/support/windows/Windows.h"

#include <QLabel>
#include <QProcess>
#include <QTest>

namespace orvane::test {
namespace {

// A drag keeps the main thread in an event loop of its own, so the hand works from another thread.

void usePointer(const QStringList& command)
{
    EXPECT_EQ(QProcess::execute("xdotool", command), 0);
}

void pointAt(QPoint point)
{
    usePointer({"mousemove", QString::number(point.x()), QString::number(point.y())});
}

/// Wiggles the pointer around a point until the main thread finds the condition true.
void holdAt(QPoint point, const std::function<bool()>& condition)
{
    const QDeadlineTimer limit(60s);
    bool holds = false;
    for (int step = 0; !holds && !limit.hasExpired(); ++step) {
        pointAt(point + QPoint(step % 2, 0));
        runOnMainAndWait([&] { holds = condition(); });
    }
    EXPECT_TRUE(holds);
}

/// Drags from one item to the other, and runs `beforeRelease` on the hand's thread.
void dragWithPointer(QVLLibrarySlotItem* source, QVLLibrarySlotItem* target,
                     const std::function<void(QPoint)>& beforeRelease = {})
{
    const QPoint from = source->mapToGlobal(source->rect().center());
    const QPoint to = target->mapToGlobal(target->rect().center());
    runOffMainThread([&] {
        pointAt(from);
        usePointer({"mousedown", "1"});
        holdAt(from + QPoint(25, 0), [&] { return source->slotLabel()->isHidden(); });
        holdAt(to, [&] {
            return target->frame()->borderColor() == target->palette().color(QPalette::Highlight);
        });
        if (beforeRelease)
            beforeRelease(to);
        usePointer({"mouseup", "1"});
    });
}

TEST(PointerDrag, MovesACartridgeAndEndsWithItsWindow)
{
    qputenv("DISPLAY", qgetenv("POINTER_DISPLAY"));
    DriveRig rig({.drives = {{.changer = sim::ChangerDescription{}}},
                  .cartridges = {{.barcode = "SIM001L8", .place = sim::inSlot(0)}}});
    const QVTLTODrivePtr drive = rig.drive();
    waitFor("the changer", [&] { return drive->isInLibrary(); });
    const QPointer<Sheet> sheet = new QVLLibraryWindowController(rig.manager, drive);
    sheet->beginSheet(nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, 60'000));
    const auto item = [&](sim::Place place) {
        return findLibraryItem(rig.library.elementAddress(place));
    };

    dragWithPointer(item(sim::inSlot(0)), item(sim::inMailSlot()));
    waitFor("the move", [&] { return item(sim::inMailSlot())->place().isOccupied; });
    EXPECT_EQ(rig.library.cartridge("SIM001L8").place, sim::inMailSlot());
    EXPECT_TRUE(item(sim::inSlot(0))->slotLabel()->isVisible());

    // As when the drive is unplugged.
    dragWithPointer(item(sim::inMailSlot()), item(sim::inDrive()), [&](QPoint point) {
        runOnMainAndWait([&] { sheet->endSheet(0); });
        holdAt(point, [&] { return sheet.isNull(); });
        pointAt(point + QPoint(10, 10));
    });
    QTest::qWait(100); // A drag that outlived its window would crash on these last events.
    EXPECT_EQ(rig.library.cartridge("SIM001L8").place, sim::inMailSlot());
}

} // namespace
} // namespace orvane::test
