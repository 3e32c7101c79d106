#include "app/drives/library/QVLLibrarySlotItem.h"
#include "tests/support/windows/CartridgeDrag.h"
#include "tests/tour/Tour.h"

#include <QMenu>
#include <QTest>

namespace orvane::test {
namespace {

using sim::inDrive;
using sim::inMailSlot;
using sim::inSlot;

sim::LibraryDescription libraryOf24Slots()
{
    sim::LibraryDescription description{
        .drives = {{.changer = sim::ChangerDescription{.storageSlots = 23}}},
        .cartridges = {{.barcode = "SIM001L8", .place = inSlot(0), .volumeName = "Rushes"}}};
    for (int slot = 1; slot < 8; ++slot) {
        description.cartridges.push_back(
            {.barcode = QString("SIM00%1L8").arg(slot + 1), .place = inSlot(slot)});
    }
    return description;
}

QWidget* openLibrary(RunningApp& app)
{
    waitFor("the changer", [&] { return app.drive()->isInLibrary(); });
    app.chooseTileItem("libraryMenuItem");
    findLibraryItem(app.library.elementAddress(inDrive()));
    return find("libraryWindow");
}

void drag(RunningApp& app, sim::Place from, sim::Place to)
{
    const int target = app.library.elementAddress(to);
    ASSERT_TRUE(dragCartridge(app.library.elementAddress(from), target));
    findLibraryItem(target);
}

void loadByKeyboard(RunningApp& app, sim::Place from)
{
    QTest::keyClick(findLibraryItem(app.library.elementAddress(from)), Qt::Key_Space);
    auto* destinations = find<QMenu>();
    QTest::keyClick(destinations, Qt::Key_Down);
    QTest::keyClick(destinations, Qt::Key_Return);
    findLibraryItem(app.library.elementAddress(inDrive()));
    // Until it has threaded the tape, the drive takes no library command, and a move is refused.
    waitFor("the drive to thread its tape",
            [&] { return app.drive()->state() == QVTLTODriveState::NotMounted; });
}

TEST(Tour, TapeLibrary)
{
    REQUIRE_FUSE();
    RunningApp app(libraryOf24Slots());
    app.clickTab(MainTab::retrieve);

    QWidget* window = openLibrary(app);
    show(window, "30-library", "The library around a drive, opened from the drive's menu");
    loadByKeyboard(app, inSlot(0));
    drag(app, inSlot(5), inMailSlot());
    EXPECT_EQ(app.library.cartridge("SIM006L8").place, inMailSlot());
    show(window, "31-library-moved", "One cartridge is loaded, one dragged to the mail slot");
    app.library.inject(
        {.device = sim::changer(), .opcode = sim::Opcode::MoveMedium, .delay = sim::untilCleared});
    ASSERT_TRUE(dragCartridge(app.library.elementAddress(inMailSlot()),
                              app.library.elementAddress(inSlot(5))));
    waitForText("Busy...", window);
    show(window, "32-library-moving", "The robot is moving it back, and the window waits");
    app.library.clearFaults();
    findLibraryItem(app.library.elementAddress(inSlot(5)));
    clickButton("Done", window);

    app.mount();
    EXPECT_EQ(app.drive()->name(), "Rushes");
    openLibrary(app);
    drag(app, inDrive(), inSlot(0));
    AlertSheet* refusal = findAlert("The Drive is currently Mounted");
    show(refusal, "33-library-mounted", "A mounted cartridge stays in the drive");
    clickButton("OK", refusal);
    EXPECT_EQ(app.library.cartridge("SIM001L8").place, inDrive());

    app.library.unplugDrive();
    waitFor("the window to close with its drive",
            [] { return findAll("libraryWindow").isEmpty(); });
}

} // namespace
} // namespace orvane::test
