#include "tests/support/windows/CartridgeDrag.h"
#include "tests/support/windows/DriveTiles.h"
#include "tests/tour/Tour.h"

#include <QTest>

namespace orvane::test {
namespace {

constexpr qint64 kClipSize = 4'000'000;
constexpr qint64 kRoomForThreeClips = 15'000'000;

/// Five clips, which fill more than one tape of three clips' room.
void writeClips(const TemporaryFolder& disk, const std::string& folder, const std::string& reel)
{
    for (unsigned clip = 1; clip <= 5; ++clip)
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): five short names, once.
        disk.write(folder + "/" + reel + "C00" + std::to_string(clip) + ".mov",
                   randomBytes(kClipSize, clip));
}

TEST(Tour, SpanningTwoTapes)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    writeClips(disk, "Shoot Day 2", "B001");
    RunningApp app({.drives = {{}},
                    .cartridges = {{.barcode = "SIM001L8",
                                    .place = sim::inDrive(),
                                    .volumeName = "Shoot 02",
                                    .capacity = kRoomForThreeClips},
                                   {.barcode = "SIM002L8", .capacity = kRoomForThreeClips}}});

    app.archive({disk / "Shoot Day 2"});
    AlertSheet* question = findAlert("Archive too large");
    typeInto("textField", "Feature");
    show(question, "20-spanning-label", "An archive is too large for its tape, and gets a label");
    clickButton("Continue", question);

    QWidget* window = find("nextTapeWindow");
    waitForText("Looking for a Tape...");
    show(window, "21-next-tape", "The first tape is full");
    app.library.remove("SIM001L8");
    app.library.insert("SIM002L8");
    waitForText("Tape not formatted");
    show(window, "22-next-tape-blank", "The next tape is blank");

    clickButton("Format...", window);
    typeInto("tapeNameTextField", "Shoot 03");
    show(window, "23-next-tape-format", "Formatting it as \"Shoot 03\"");
    clickButton("Erase", window);
    waitForText("Tape mounted");
    show(window, "24-next-tape-mounted", "It has mounted");

    clickButton("Continue", window);
    findTransferRow(1, "Completed");
    show(app.window(), "25-spanned", "The archive is complete, on two tapes");
}

TEST(Tour, SpanningInALibrary)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    writeClips(disk, "Shoot Day 3", "C001");
    RunningApp app({.drives = {{.changer = sim::ChangerDescription{.storageSlots = 11}}},
                    .cartridges = {{.barcode = "SIM001L8",
                                    .place = sim::inDrive(),
                                    .volumeName = "Shoot 04",
                                    .capacity = kRoomForThreeClips},
                                   {.barcode = "SIM002L8",
                                    .place = sim::inSlot(2),
                                    .volumeName = "Shoot 05",
                                    .capacity = kRoomForThreeClips},
                                   {.barcode = "SIM003L8", .place = sim::inSlot(5)}}});

    app.archive({disk / "Shoot Day 3"});
    AlertSheet* question = findAlert("Archive too large");
    typeInto("textField", "Feature");
    clickButton("Continue", question);

    QWidget* window = find("nextTapeWindow");
    findLibraryItem(app.library.elementAddress(sim::inDrive()));
    show(window, "26-next-tape-library", "In a library, the next tape is moved to the drive");
    QTest::keyClick(window, Qt::Key_Escape);
    waitForText("Move next tape");
    show(window, "27-next-tape-move", "Without a move, the window waits for one");
    clickButton("Stop...", window);
    AlertSheet* stop = findAlert("Are you sure?");
    show(stop, "28-next-tape-stop", "Stopping asks first");
    clickButton("Cancel", stop);

    clickButton("Library", window);
    ASSERT_TRUE(dragCartridge(app.library.elementAddress(sim::inSlot(2)),
                              app.library.elementAddress(sim::inDrive())));
    find("mountView");
    waitForState(app.drive(), QVTLTODriveState::NotMounted);
    clickButton("Mount", window);
    waitForText("Continue Spanning with Shoot 05?");
    clickButton("Continue", window);
    findTransferRow(1, "Completed");
    show(app.window(), "29-spanned-library",
         "The archive is complete, on two tapes of the library");
}

} // namespace
} // namespace orvane::test
