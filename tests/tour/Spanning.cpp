#include "tests/support/windows/DriveTiles.h"
#include "tests/tour/Tour.h"

namespace orvane::test {
namespace {

constexpr qint64 kClipSize = 4'000'000;
constexpr qint64 kRoomForThreeClips = 15'000'000;

TEST(Tour, SpanningTwoTapes)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    for (unsigned clip = 1; clip <= 5; ++clip)
        disk.write("Shoot Day 2/B001C00" + std::to_string(clip) + ".mov",
                   randomBytes(kClipSize, clip));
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

} // namespace
} // namespace orvane::test
