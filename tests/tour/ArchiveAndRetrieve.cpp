#include "app/base/OpenPanel.h"
#include "app/flows/QVLMainViewModel.h"
#include "app/widgets/QVIProgressIndicator.h"
#include "engine/QVLTransferController.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "tests/tour/Tour.h"

#include <QLineEdit>
#include <QTest>

namespace orvane::test {
namespace {

constexpr auto kCartridge = "SIM001L8";

std::string makeCameraCard(const TemporaryFolder& disk)
{
    for (unsigned clip = 1; clip <= 6; ++clip) {
        const std::string name = "Shoot Day 1/A001/A001C00" + std::to_string(clip);
        disk.write(name + ".mov", randomBytes(6'000'000, clip));
        disk.write(name + ".xml", "<clip/>");
    }
    disk.write("Shoot Day 1/Sound/Scene 1.wav", randomBytes(2'000'000));
    disk.write("Shoot Day 1/Notes: read me.txt", "The third take is the good one.");
    return disk / "Shoot Day 1";
}

void formatBlankTape(RunningApp& app)
{
    clickButton("Format", app.tile());
    QTest::keyClicks(find<QLineEdit>("tapeNameTextField"), "Shoot 01");
    auto* serial = find<QLineEdit>("tapeBarcodeTextField");
    serial->selectAll();
    QTest::keyClicks(serial, "sim001");
    show(find("formatSheet"), "04-format", "Formatting it as \"Shoot 01\"");
    clickButton("Erase", find("formatSheet"));
    app.mount();
    EXPECT_EQ(app.drive()->tapeName(), "Shoot 01");
    EXPECT_EQ(app.drive()->barcode(), "SIM001");
    waitForText("TB free", app.tile());
}

void archive(RunningApp& app, const std::string& card)
{
    show(app.window(), "01-start", "Orvane has started");
    clickButton("Browse...");
    show(find<OpenPanel>(), "01-start-browse", "A source can be chosen from the disks");
    clickButton("Cancel");
    dropPaths({card});
    waitForText("MB");
    show(app.window(), "02-source", "A camera card is dropped on the window");

    clickButton("nextButton");
    waitForState(app.drive(), QVTLTODriveState::Unformatted);
    show(app.window(), "03-drives", "The tape in the drive is blank");
    formatBlankTape(app);
    click(app.tile());
    show(app.window(), "05-destination", "The tape has mounted, and is picked");

    app.library.inject(
        kCartridge,
        {.effect = sim::Effect::Pause, .operation = sim::Operation::Read, .path = "A001C004.mov"});
    clickButton("addTransfersButton");
    waitForText("Verifying");
    waitFor("the fourth clip", [&] { return app.library.faultFired(kCartridge); });
    // The bars slide to their values; the screenshot shows where they come to rest.
    auto* bar = find<QVIProgressIndicator>();
    waitFor("the bars to settle", [&] {
        return bar->internalDoubleValue() == bar->doubleValue()
               && bar->internalSubDoubleValue() == bar->subDoubleValue();
    });
    show(app.window(), "06-verifying", "The card is on the tape, and is being read back");
    app.library.clearFaults();
    app.waitForTransfers();
    waitForText("Completed");
    show(app.window(), "07-archived", "The archive is complete, and the tape is ejected");

    const auto& transfer =
        app.window()->mainViewModel().archiveFlow().transfersViewModel().transferControllers().at(
            0);
    EXPECT_EQ(transfer->state(), QVLTransferState::Success);
    std::cout << '\n' << readFile(transfer->transferLogFilePath()).value() << std::endl;
}

void retrieve(RunningApp& app, const std::string& destination)
{
    app.clickTab(MainTab::retrieve);
    app.chooseTileItem("loadMenuItem");
    app.mount();
    show(app.window(), "08-retrieve", "The tape is loaded and mounted again");

    app.chooseTileItem("selectMenuItem");
    clickBrowserRow("Shoot Day 1");
    clickBrowserRow("A001");
    show(find("browserSheet"), "09-browser", "With nothing ticked, the whole tape is retrieved");
    clickButton("selectButton");
    clickButton("nextButton");
    dropPaths({destination});
    show(app.window(), "10-retrieve-destination", "A folder is chosen for it");

    clickButton("addTransfersButton");
    app.waitForTransfers();
    waitForText("Completed");
    show(app.window(), "11-retrieved", "The retrieve is complete");
}

TEST(Tour, ArchiveAndRetrieve)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    const std::string card = makeCameraCard(disk);
    ASSERT_TRUE(succeeded(createDirectories(disk / "Restored")));

    RunningApp app({.drives = {{}, {.changer = sim::ChangerDescription{}}},
                    .cartridges = {{.barcode = kCartridge, .place = sim::inDrive()}}});
    archive(app, card);
    retrieve(app, disk / "Restored");

    const auto comparison =
        runProcess({.program = "diff", .arguments = {"-r", card, disk / "Restored/Shoot Day 1"}});
    ASSERT_TRUE(comparison.value().exit.succeeded())
        << comparison->standardOutput << comparison->standardError;
    std::cout << "* Every retrieved file is identical to its source" << std::endl;
}

} // namespace
} // namespace orvane::test
