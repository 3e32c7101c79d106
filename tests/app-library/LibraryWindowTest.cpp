#include "app/drawing/Look.h"
#include "app/drives/base/SpanningInfo.h"
#include "app/drives/library/QVLLibrarySlotItem.h"
#include "app/drives/library/QVLLibraryViewController.h"
#include "app/drives/library/QVLLibraryWindowController.h"
#include "app/drives/library/SlotDecorations.h"
#include "app/drives/sheets/QVLDriveFormatViewModel.h"
#include "app/widgets/ImageView.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/CartridgeDrag.h"
#include "tests/support/windows/Windows.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace orvane::test {
namespace {

using sim::inDrive;
using sim::inMailSlot;
using sim::inSlot;
using sim::Opcode;
using Type = SCSILibraryElementType;

SCSILibraryElement element(Type type, int address, const QString& tag = {})
{
    return {{kSCSILibraryElementTypeCode, static_cast<int>(type)},
            {kSCSILibraryElementAddress, address},
            {kSCSILibraryElementFull, !tag.isEmpty()},
            {kSCSILibraryElementVolumeTag, tag}};
}

/// Of the two drives, the window's is the full one at 500, unless another is given.
LibraryContents twoDrivesAndTwoMailSlots(
    const std::optional<SCSILibraryElement>& drive = element(Type::DataTransfer, 500, "ABC001L8"))
{
    return LibraryContents({element(Type::MediumTransport, 0),
                            element(Type::Storage, 20, "ABC002L8  "), element(Type::Storage, 21),
                            element(Type::ImportExport, 10), element(Type::ImportExport, 11),
                            element(Type::DataTransfer, 500, "ABC001L8"),
                            element(Type::DataTransfer, 501)},
                           drive);
}

TEST(LibraryContents, ShowsTheFirstMailSlotFirstAndOnlyTheWindowsDrive)
{
    const LibraryContents contents = twoDrivesAndTwoMailSlots();
    const auto at = [](int address) { return testing::Field(&LibraryPlace::address, address); };
    EXPECT_THAT(contents.gridItems(), testing::ElementsAre(at(10), at(20), at(21)));
    EXPECT_EQ(contents.gridItems()[1].volumeTag, "ABC002L8");
    EXPECT_EQ(contents.totalSlots(), 4);
    EXPECT_EQ(contents.drive()->address, 500);
    EXPECT_TRUE(contents.driveIsFull());

    const LibraryContents second = twoDrivesAndTwoMailSlots(element(Type::DataTransfer, 501));
    EXPECT_EQ(second.drive()->address, 501);
    EXPECT_FALSE(second.driveIsFull());
    EXPECT_FALSE(twoDrivesAndTwoMailSlots(std::nullopt).drive());
}

TEST(LibraryContents, RefusesOnlyMovesThatCannotWork)
{
    const struct {
        int from;
        int to;
        bool isMounted;
        QString refusal;
    } cases[] = {
        {500, 21, false, ""},
        {20, 500, false, ""},
        {20, 21, true, ""},
        {500, 21, true, "The Drive is currently Mounted"},
        {20, 500, true, "The Drive is currently Mounted"},
        {20, 20, false, "The two addresses are alike or empty"},
        {15, 21, false, "The FROM address is out of range"},
        {20, 22, false, "The TO address is out of range"},
    };
    const LibraryContents contents = twoDrivesAndTwoMailSlots();
    for (const auto& [from, to, isMounted, refusal] : cases) {
        EXPECT_EQ(contents.refusalOfMove(from, to, isMounted).value_or(Error{}).description,
                  refusal)
            << from << " to " << to;
    }
    EXPECT_EQ(contents.refusalOfMove(20, 22, false)->reason,
              "Drive Address is 1 and Storage addresses are (10 to 21)");
}

const QString kRushes = "SIM001L8";
const QString kBlank = "SIM002L8";

class LibraryWindow : public testing::Test {
protected:
    /// Slot 1 holds a blank cartridge.
    void start(sim::ChangerDescription changer = {}, sim::Place placeOfRushes = inSlot(0))
    {
        start({.drives = {{.changer = changer}},
               .cartridges = {{.barcode = kRushes, .place = placeOfRushes, .volumeName = "Rushes"},
                              {.barcode = kBlank, .place = inSlot(1)}}});
    }

    void start(const sim::LibraryDescription& description)
    {
        applyApplicationLook();
        rig.emplace(description);
        drive = rig->drive();
        waitFor("the changer", [&] { return drive->isInLibrary(); });
        mainWindow.show();
    }

    void open(const QVTLTODrivePtr& driveToShow)
    {
        sheet = new QVLLibraryWindowController(rig->manager, driveToShow);
        sheet->beginSheet(&mainWindow);
    }

    void openForSpanning()
    {
        const SpanningInfo info{
            .drive = drive, .isDriveInTapeLibrary = true, .driveManager = rig->manager};
        prompt.emplace(info, [this](const Result<void>& result) { answers.push_back(result); });
        prompt->show();
    }

    int address(sim::Place place) const { return rig->library.elementAddress(place); }
    QVLLibrarySlotItem* item(sim::Place place) const { return findLibraryItem(address(place)); }
    QString tagIn(sim::Place place) const { return item(place)->volumeLabel()->text(); }
    bool drag(sim::Place from, sim::Place to) { return dragCartridge(address(from), address(to)); }
    std::size_t robotMoves() const { return rig->library.commands(Opcode::MoveMedium).size(); }

    void expectMove(const QString& barcode, sim::Place from, sim::Place to)
    {
        ASSERT_TRUE(drag(from, to));
        EXPECT_EQ(tagIn(to), barcode);
        EXPECT_EQ(tagIn(from), "");
        EXPECT_EQ(rig->library.cartridge(barcode).place, to);
    }

    void failNext(Opcode opcode)
    {
        rig->library.failNextCommand(sim::changer(), opcode, {4, 0x1501});
    }

    std::optional<DriveRig> rig;
    QVTLTODrivePtr drive;
    QWidget mainWindow;
    QPointer<Sheet> sheet;
    std::vector<Result<void>> answers;
    std::optional<QVLLibraryViewController> prompt;
};

TEST_F(LibraryWindow, MovesCartridgesBetweenSlotsMailSlotAndADriveAboveTheSlots)
{
    start({.driveAboveSlots = true});
    const LogSpy log;
    open(drive);
    waitForText("Library Manager - 9 slots");
    EXPECT_EQ(item(inMailSlot())->slotLabel()->text(), "Mail Slot");
    EXPECT_EQ(item(inSlot(0))->slotLabel()->text(), "02");
    saveScreenshot(sheet, "library");

    expectMove(kBlank, inSlot(1), inMailSlot());
    EXPECT_TRUE(log.contains(QString("Move tape from %1 to %2 in Library...")
                                 .arg(address(inSlot(1)))
                                 .arg(address(inMailSlot()))));
    expectMove(kBlank, inMailSlot(), inSlot(7));

    // The second time, the drive has seen the cartridge before.
    for (int round = 0; round < 2; ++round) {
        expectMove(kRushes, inSlot(0), inDrive());
        waitForState(drive, QVTLTODriveState::NotMounted);
        waitFor("the tape's name", [&] { return drive->name() == "Rushes"; });
        waitFor("the tape's label", [&] { return drive->libraryVolumeTag().trimmed() == kRushes; });
        expectMove(kRushes, inDrive(), inSlot(0));
    }
    EXPECT_TRUE(findAll<AlertSheet>().isEmpty());

    clickButton("Done");
    EXPECT_TRUE(findAll<Sheet>().isEmpty());
}

TEST_F(LibraryWindow, ShowsARunningMoveAndIsLockedMeanwhile)
{
    start();
    open(drive);
    QVLLibrarySlotItem* source = item(inSlot(0));
    QVLLibrarySlotItem* other = item(inSlot(1));
    QVLLibrarySlotItem* target = item(inDrive());
    rig->library.inject(
        {.device = sim::changer(), .opcode = Opcode::MoveMedium, .delay = sim::untilCleared});
    ASSERT_TRUE(drag(inSlot(0), inDrive()));

    EXPECT_EQ(target->volumeLabel()->text(), kRushes);
    EXPECT_FALSE(source->iconView()->isVisible());
    EXPECT_EQ(other->iconView()->opacity(), 0.3);
    EXPECT_TRUE(showsText("Busy..."));
    EXPECT_FALSE(find("readElementButton")->isEnabled());
    EXPECT_FALSE(find("closeButton")->isEnabled());
    EXPECT_FALSE(pickUp(other));
    saveScreenshot(sheet, "library-moving");
    QTest::keyClick(sheet, Qt::Key_Escape);
    sheet->close();
    ASSERT_TRUE(sheet->isVisible());

    rig->library.clearFaults();
    EXPECT_EQ(tagIn(inDrive()), kRushes);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_TRUE(findAll<Sheet>().isEmpty());
}

TEST_F(LibraryWindow, TakesOnlyItsOwnDragsAndOnlyOnEmptyPlaces)
{
    start();
    open(drive);
    EXPECT_FALSE(pickUp(item(inSlot(2))));
    EXPECT_FALSE(drag(inSlot(0), inSlot(1)));

    const auto abandoned = pickUp(item(inSlot(0)));
    ASSERT_TRUE(abandoned);
    EXPECT_TRUE(item(inSlot(0))->slotLabel()->isVisible());
    EXPECT_FALSE(hover(*abandoned, item(inSlot(2)), {-10, 50})) << "between two slots";
    EXPECT_TRUE(hover(*abandoned, item(inDrive()), {40, 50}));
    EXPECT_TRUE(find<QVLDriveSlotsIconView>()->isHighlighted());
    saveScreenshot(sheet, "library-hover");
    leave(sheet);
    EXPECT_FALSE(find<QVLDriveSlotsIconView>()->isHighlighted());

    QMimeData outside;
    outside.setText("clip.mov");
    EXPECT_FALSE(drop(outside, item(inSlot(2))));
    outside.setData(abandoned->formats().first(), QByteArray::number(address(inSlot(0))));
    EXPECT_FALSE(drop(outside, item(inDrive())));

    rig->library.insert(kRushes, inMailSlot());
    clickButton("Refresh");
    EXPECT_EQ(tagIn(inMailSlot()), kRushes);
    EXPECT_FALSE(drop(*abandoned, item(inSlot(2)))) << "it began before the last list";
    EXPECT_EQ(robotMoves(), 0u);
}

TEST_F(LibraryWindow, KeepsAMountedCartridgeInTheDriveAlsoAfterARobotError)
{
    REQUIRE_FUSE();
    start({}, inDrive());
    rig->mountedDrive();
    open(drive);
    EXPECT_EQ(item(inDrive())->slotLabel()->text(), "Mounted");
    expectMove(kBlank, inSlot(1), inSlot(2));

    failNext(Opcode::MoveMedium);
    ASSERT_TRUE(drag(inSlot(2), inSlot(3)));
    clickButton("OK", findAlert());
    EXPECT_EQ(tagIn(inSlot(2)), kBlank);
    EXPECT_EQ(tagIn(inSlot(3)), "");
    saveScreenshot(sheet, "library-mounted");

    drive->updateState(QVTLTODriveState::Undetermined); // As a report of the robot may leave it.
    rig->library.clearTrace();
    drag(inDrive(), inSlot(0));
    clickButton("OK", findAlert("The Drive is currently Mounted"));
    EXPECT_EQ(tagIn(inDrive()), kRushes);
    EXPECT_EQ(robotMoves(), 0u);
}

TEST_F(LibraryWindow, KeepsTheListWhenReadingFailsAndWaitsForABusyDrive)
{
    start({.mailSlots = 0});
    rig->library.setRobotBusy(0, true);
    waitForState(drive, QVTLTODriveState::Busy);
    open(drive);
    rig->library.setRobotBusy(0, false);
    EXPECT_EQ(item(inSlot(0))->slotLabel()->text(), "01");
    EXPECT_TRUE(findAll<AlertSheet>().isEmpty());

    const LogSpy log;
    rig->library.failNextCommand(sim::changer(), Opcode::ReadElementStatus, {4, 0x1501},
                                 sim::always);
    clickButton("Refresh");
    clickButton("OK", findAlert());
    EXPECT_TRUE(log.contains("Library Error: "));
    EXPECT_EQ(tagIn(inSlot(0)), kRushes);
}

TEST_F(LibraryWindow, ShowsTheLibraryOfTheDriveAskedFor)
{
    start(sim::LibraryDescription{
        .drives = {{.changer = sim::ChangerDescription{}},
                   {.changer = sim::ChangerDescription{.storageSlots = 3}}}});
    open(drive);
    waitForText("Library Manager - 9 slots");
    clickButton("Done");

    const QVTLTODrivePtr second = rig->drive(1);
    waitFor("the second changer", [&] { return second->isInLibrary(); });
    open(second);
    waitForText("Library Manager - 4 slots");
}

TEST_F(LibraryWindow, ShowsAndLoadsTheDriveItWasOpenedFromInALibraryOfTwo)
{
    start({.drives = {{.changer = sim::ChangerDescription{}}, {.inChangerOf = 0}},
           .cartridges = {{.barcode = kRushes, .place = inSlot(0), .volumeName = "Rushes"},
                          {.barcode = kBlank, .place = inSlot(1)}}});
    const QVTLTODrivePtr second = rig->drive(1);
    waitFor("the second drive's changer", [&] { return second->isInLibrary(); });
    const auto proposedBarcode = [](const QVTLTODrivePtr& shown) {
        QVLDriveFormatViewModel sheet({}, {});
        sheet.prepopulateWithDrive(shown);
        return sheet.tapeBarcode();
    };

    // Each window has its own drive, and a tape moved there has its label read there only.
    const struct {
        QVTLTODrivePtr drive;
        int number;
        int otherNumber;
        QString barcode;
        sim::Place slot;
        QVTLTODriveState loaded;
    } openings[] = {{second, 1, 0, kRushes, inSlot(0), QVTLTODriveState::NotMounted},
                    {drive, 0, 1, kBlank, inSlot(1), QVTLTODriveState::Unformatted}};
    for (const auto& [shown, number, otherNumber, barcode, slot, loaded] : openings) {
        open(shown);
        waitForText("Library Manager - 9 slots");
        ASSERT_TRUE(item(inDrive(number)));
        EXPECT_FALSE(
            find<QVLLibraryViewController>()->itemAtAddress(address(inDrive(otherNumber))));
        EXPECT_EQ(tagIn(inDrive(number)), "");
        saveScreenshot(sheet, "library-drive-" + QString::number(number));

        expectMove(barcode, slot, inDrive(number));
        waitForState(shown, loaded);
        waitFor("the tape's label", [&shown = shown, &barcode = barcode] {
            return shown->libraryVolumeTag() == barcode;
        });
        EXPECT_EQ(proposedBarcode(shown), barcode.left(6));
        clickButton("Done");
    }
    EXPECT_EQ(second->libraryVolumeTag(), kRushes);
    EXPECT_EQ(proposedBarcode(second), "SIM001");

    // Out of the drive means out of this one.
    open(second);
    waitForText("Library Manager - 9 slots");
    EXPECT_EQ(tagIn(inDrive(1)), kRushes);
    expectMove(kRushes, inDrive(1), inSlot(0));
    EXPECT_EQ(rig->library.cartridge(kBlank).place, inDrive(0));
}

TEST_F(LibraryWindow, ScrollsThroughTwoHundredSlotsDuringADrag)
{
    start({.storageSlots = 200});
    open(drive);
    const auto cartridge = pickUp(item(inSlot(0)));
    ASSERT_TRUE(cartridge);
    const auto* area = find<QScrollArea>();
    const QScrollBar* bar = area->verticalScrollBar();
    waitFor("a grid that scrolls", [&] { return bar->maximum() > 0; });
    EXPECT_EQ(item(inSlot(4))->y(), item(inMailSlot())->y()) << "six columns";

    hover(*cartridge, area->viewport(), {50, area->viewport()->height() - 2});
    waitFor("the last row", [&] { return bar->value() == bar->maximum(); });
    EXPECT_FALSE(item(inSlot(199))->visibleRegion().isEmpty());
    ASSERT_TRUE(drop(*cartridge, item(inSlot(199))));
    EXPECT_EQ(tagIn(inSlot(199)), kRushes);
    EXPECT_EQ(rig->library.cartridge(kRushes).place, inSlot(199));
    EXPECT_EQ(bar->value(), bar->maximum()) << "the new list keeps the position";
    saveScreenshot(sheet, "library-200");

    sheet->resize(1, 1);
    waitFor("the smallest size", [&] { return sheet->size() == QSize(640, 400); });
    saveScreenshot(sheet, "library-small");
}

TEST_F(LibraryWindow, AnswersASpanningArchiveAfterEveryMoveAndOnCancel)
{
    start();
    openForSpanning();
    waitForText("Move the next tape to the Drive to continue spanning.");
    saveScreenshot(&*prompt, "library-spanning");
    clickButton("Cancel");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].error().code, 20024);
    EXPECT_EQ(answers[0].error().description, "Cancelled Move Tape to Continue Spanning: ");

    failNext(Opcode::MoveMedium);
    ASSERT_TRUE(drag(inSlot(0), inDrive()));
    clickButton("OK", findAlert());
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_FALSE(answers[1]);

    expectMove(kRushes, inSlot(0), inDrive());
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(succeeded(answers[2]));
    waitForText("Continue");
}

} // namespace
} // namespace orvane::test
