#include "app/base/AppNotifications.h"
#include "app/base/ElidedLabel.h"
#include "app/base/QVLBrowserType.h"
#include "app/drawing/Look.h"
#include "app/drives/QVLDrivesCollectionViewController.h"
#include "app/drives/sheets/QVLDriveFormatWindowController.h"
#include "engine/record/QVITransferInfo.h"
#include "engine/record/QVLDriveFolder.h"
#include "platform/FileDescriptor.h"
#include "platform/UserDefaults.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogState.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/DriveTiles.h"

#include "app/drawing/QVUIPalette.h"

#include <QApplication>
#include <QFileDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

#include <filesystem>

namespace orvane::test {
namespace {

using namespace testing;
using sim::Tool;
using State = QVTLTODriveState;

sim::CartridgeDescription tape(int drive, std::optional<QString> name)
{
    return {.barcode = QString("SIM00%1L8").arg(drive + 1),
            .place = sim::inDrive(drive),
            .volumeName = std::move(name)};
}

sim::LibraryDescription drivesWith(const std::vector<sim::CartridgeDescription>& cartridges)
{
    return {.drives = std::vector<sim::DriveDescription>(cartridges.size()),
            .cartridges = cartridges};
}

/// The real panel as a window of its own, over simulated drives.
struct Panel : DriveRig {
    explicit Panel(const sim::LibraryDescription& description, QVLType type = QVLType::Destination)
        : DriveRig(description)
        , model(type, manager)
        , view(model)
    {
        view.resize(640, 380);
        view.show();
    }

    QVCDriveCollectionViewItem* tile(int number = 0) { return findTile(drive(number)); }
    std::size_t runs(Tool tool) const { return library.toolRuns(tool).size(); }

    QVLDrivesCollectionViewModel model;
    QVLDrivesCollectionViewController view;
};

QStringList enabledItems(const DiskTile* tile)
{
    QStringList titles;
    for (const QAction* item : tile->menu()->actions()) {
        if (item->isVisible() && item->isEnabled() && !item->isSeparator())
            titles << item->text();
    }
    return titles;
}

class DrivePanel : public Test {
    void SetUp() override
    {
        REQUIRE_FUSE();
        applyApplicationLook();
    }
};

TEST_F(DrivePanel, FormatsABlankTapeWhichThenMountsAndShowsItsFreeSize)
{
    Panel panel(drivesWith({tape(0, {}), tape(1, "Other")}));
    const QVTLTODrivePtr other = panel.drive(1);
    waitForText("Format", panel.tile());
    saveScreenshot(&panel.view, "panel-unmounted");
    clickButton("Format");

    QPushButton* erase = find<QPushButton>("firstButton");
    EXPECT_FALSE(erase->isEnabled());
    for (const auto& [name, serial, isValid] : {std::tuple{"a:b", "", false},
                                                {"Vault 7", "ab12", false},
                                                {"Vault 7", "ab-2cd", false},
                                                {"Vault 7", "", true},
                                                {"", "ab12cd", false},
                                                {"Vault 7", "ab12cdef", true}}) {
        typeInto("tapeNameTextField", name);
        typeInto("tapeBarcodeTextField", serial);
        EXPECT_EQ(erase->isEnabled(), isValid) << name << '/' << serial;
    }
    EXPECT_EQ(find<QLineEdit>("tapeBarcodeTextField")->text(), "AB12CD");
    saveScreenshot(erase->window(), "format-sheet");

    panel.library.inject({.tool = Tool::Format, .delay = sim::untilCleared});
    click(erase);
    waitFor("the format", [&] { return panel.runs(Tool::Format) == 1; });
    QTest::keyClick(erase->window(), Qt::Key_Escape);
    EXPECT_TRUE(erase->isVisible());
    EXPECT_TRUE(other->disableFormat());
    emit panel.model.commandLineOutput(waitForDrive(panel.manager, panel.library),
                                       QVTLTODriveCommand::Format, "Partitioning the medium");
    emit panel.model.commandLineOutput(other, QVTLTODriveCommand::Mount, "Mounting the volume");
    EXPECT_EQ(find<QLabel>("progressTextField")->text(), "Partitioning the medium");
    saveScreenshot(erase->window(), "format-sheet-active");
    saveScreenshot(&panel.view, "panel-formatting");
    panel.library.clearFaults();

    waitForText("11.4 TB free");
    EXPECT_THAT(findAll<Sheet>(), IsEmpty());
    EXPECT_EQ(panel.tile()->textField()->text(), "Vault 7");
    EXPECT_EQ(panel.tile()->textField()->toolTip(), "Tape serial: AB12CD");
    EXPECT_FALSE(other->disableFormat());
    const QString arguments = panel.library.toolRuns(Tool::Format)[0].arguments.join(' ');
    EXPECT_TRUE(arguments.contains("metadata.xml") && !arguments.contains("no-compression"))
        << arguments.toStdString();
}

TEST_F(DrivePanel, ReturnAloneErasesOnlyATapeKnownToHoldNothing)
{
    Panel panel(drivesWith({tape(0, "Rushes"), tape(1, "Unread"), tape(2, "Empty"), tape(3, {}),
                            tape(4, "Shelved"), tape(5, "Archived")}));
    const SimulatedLibrary::Files rushes{{"Day 1/a.mov", std::string(1500, 'a')}, {"b.mov", "b"}};
    panel.library.addFiles("SIM001L8", rushes);
    panel.library.addFiles("SIM005L8", rushes);
    // Mounted empty, then archived to, as the re-index after an archive sees it.
    const QVTLTODrivePtr archived = panel.mountedDrive(5);
    writeFile(archived->mountPath() + "/Day 2/c.mov", std::string(2500, 'c'));
    runOffMainThread([&] {
        ASSERT_TRUE(succeeded(panel.manager.synchronousUpdateIndexAndCatalogDrive(
            archived, {archived->mountPath(), archived->mountPath() + "/Day 2"})));
    });
    for (const int number : {0, 2, 4, 5})
        ASSERT_TRUE(succeeded(panel.unmount(panel.mountedDrive(number))));
    // Loaded again, it has not been read, but its catalogue says what it held.
    const QVTLTODrivePtr shelved = panel.drive(4);
    ASSERT_TRUE(succeeded(panel.unload(shelved)));
    ASSERT_TRUE(succeeded(panel.load(shelved)));

    const struct {
        int drive;
        QString warning;
        bool erases;
    } cases[] = {
        {0, "The tape “Rushes” (serial SIM001) holds 2 files, 1.5\u00a0KB in use.", false},
        {1, "The tape “Unread” (serial SIM002) may hold data", false},
        {2, "", true},
        {3, "", true},
        {4,
         "The tape “Shelved” (serial SIM005) has not been read since it was loaded. Its catalogue "
         "lists 2 files.",
         false},
        {5, "The tape “Archived” (serial SIM006) holds 1 file, 2.5\u00a0KB in use.", false},
    };
    for (const auto& [number, warning, erases] : cases) {
        const std::size_t formats = panel.runs(Tool::Format);
        chooseFromMenu(panel.tile(number), number == 3 ? "Format" : "Erase");
        auto* sheet = find<QVLDriveFormatWindowController>();
        waitFor("the tape's content", [&] { return !sheet->viewModel().isLookingUpContent(); });
        const auto* shown = sheet->findChild<QLabel*>("contentWarningTextField");
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().left(warning.size()), warning);
        EXPECT_EQ(shown->isVisible(), !warning.isEmpty());
        if (number == 0)
            saveScreenshot(sheet, "format-sheet-with-data");
        if (number == 4)
            saveScreenshot(sheet, "format-sheet-from-catalogue");
        for (const auto* field : sheet->findChildren<QLineEdit*>()) // Not squeezed by the warning.
            EXPECT_GE(field->height(), field->sizeHint().height())
                << field->objectName().toStdString();
        typeInto("tapeNameTextField", "New");
        QTest::keyClick(find<QLineEdit>("tapeNameTextField"), Qt::Key_Return);
        waitFor("the sheet to end",
                [] { return findAll<QVLDriveFormatWindowController>().empty(); });
        EXPECT_EQ(panel.runs(Tool::Format), formats + (erases ? 1 : 0)) << number;
        if (erases)
            waitForState(panel.drive(number), State::Mounted);
    }
    EXPECT_EQ(panel.library.storedFiles("SIM001L8").size(), 2);
    EXPECT_EQ(panel.library.storedFiles("SIM005L8").size(), 2);
}

TEST_F(DrivePanel, ATapeWhoseCatalogueIsIncompleteSaysSoOnItsTileAndInTheEraseDialog)
{
    Panel panel(drivesWith({tape(0, "Shelved")}));
    panel.library.addFiles("SIM001L8", {{"a.mov", "a"}, {"what?.mov", "b"}});
    panel.manager.catalogs().faults().inject(
        {.write = catalog::faults::Write::Element, .error = EINVAL, .name = "what?.mov"});
    ASSERT_TRUE(succeeded(panel.unmount(panel.mountedDrive())));
    panel.manager.catalogs().faults().clear();

    // Unmounted, then loaded again: the tile says it from the catalogue's state.
    const QVTLTODrivePtr shelved = panel.drive(0);
    ASSERT_TRUE(succeeded(panel.unload(shelved)));
    ASSERT_TRUE(succeeded(panel.load(shelved)));
    waitForState(shelved, State::NotMounted);
    const QWidget* warning = panel.tile()->catalogWarningField();
    const auto* words = warning->findChild<QLabel*>("catalogWarningText");
    ASSERT_NE(words, nullptr);
    waitFor("the tile to say so",
            [&] { return warning->isVisible() && words->text() == "Catalogue incomplete"; });
    EXPECT_TRUE(warning->toolTip().contains("The catalogue lacks an item of the tape"))
        << warning->toolTip().toStdString();
    EXPECT_TRUE(warning->toolTip().contains("Mount the tape to write its catalogue anew."));

    chooseFromMenu(panel.tile(), "Erase");
    auto* sheet = find<QVLDriveFormatWindowController>();
    waitFor("the tape's content", [&] { return !sheet->viewModel().isLookingUpContent(); });
    const auto* shown = sheet->findChild<QLabel*>("contentWarningTextField");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains("Its catalogue lists 1 file, but the catalogue is "
                                       "incomplete, so the tape may hold more."))
        << shown->text().toStdString();
    saveScreenshot(sheet, "format-sheet-from-incomplete-catalogue");
    QTest::keyClick(find<QLineEdit>("tapeNameTextField"), Qt::Key_Escape);
    waitFor("the sheet to end", [] { return findAll<QVLDriveFormatWindowController>().empty(); });

    // A mount that writes it whole clears it.
    ASSERT_TRUE(succeeded(panel.unmount(panel.mountedDrive())));
    waitFor("the tile to forget it", [&] { return !warning->isVisible(); });
    EXPECT_FALSE(shelved->catalogIsIncomplete());
}

TEST_F(DrivePanel, OffersAFailedFormatAgainWithoutRenamingOrMounting)
{
    Panel panel(drivesWith({tape(0, "Old")}));
    panel.library.inject({.tool = Tool::Format, .exitStatus = 8});
    chooseFromMenu(panel.tile(), "Erase");
    eraseTapeAs("New", "");
    clickButton("OK", findAlert("Format attempt failed"));
    EXPECT_EQ(panel.drive()->name(), "Old");

    panel.library.inject(
        {.tool = Tool::Format, .line = "LTFS15012E Cannot format the medium.", .exitStatus = 8});
    chooseFromMenu(panel.tile(), "Erase");
    EXPECT_EQ(find<QLineEdit>("tapeNameTextField")->text(), "New");
    clickButton("Erase");
    clickButton("Retry...", findAlert("Format attempt failed"));
    EXPECT_EQ(panel.runs(Tool::Mount), 0);

    // The mount that follows a format reports its own errors.
    panel.library.inject({.tool = Tool::Mount, .line = "LTFS12012E No device.", .exitStatus = 1});
    clickButton("formatTypeCheckBox");
    clickButton("compressionCheckBox");
    clickButton("Erase");
    clickButton("Retry", findAlert("Mount attempt failed"));
    waitForText("free");
    EXPECT_EQ(panel.drive()->name(), "New");
    const QString arguments = panel.library.toolRuns(Tool::Format).back().arguments.join(' ');
    EXPECT_TRUE(!arguments.contains("metadata.xml") && arguments.contains("no-compression"))
        << arguments.toStdString();
}

TEST_F(DrivePanel, GivesEachMountErrorItsRemedy)
{
    const DesktopSpy desktop;
    const NotificationSpy support(QVLNotificationShowSupportVC);
    Panel panel(drivesWith({tape(0, "Day 1")}));
    const auto failMount = [&](const QByteArray& code,
                               const QString& message = "Mount attempt failed") {
        panel.library.inject(
            {.tool = Tool::Mount, .line = "LTFS" + code + "E Oh dear.", .exitStatus = 1});
        clickButton("Mount");
        return findAlert(message);
    };

    for (const char* code : {"10004", "12012", "12045", "14013"}) {
        clickButton("Retry", failMount(code));
        chooseFromMenu(panel.tile(), "Unmount");
        waitForState(panel.drive(), State::NotMounted);
    }
    for (const char* code : {"11027", "11220"}) {
        clickButton("Repair", failMount(code));
        waitForState(panel.drive(), State::NotMounted);
    }
    EXPECT_EQ(panel.runs(Tool::Check), 2);

    clickButton("Read more...", failMount("17148"));
    waitFor("the help page", [&] { return !desktop.opened().empty(); });
    const QString page = QUrl(QString::fromStdString(desktop.opened()[0])).toLocalFile();
    EXPECT_TRUE(page.endsWith("deep-recovery.html") && QFile::exists(page));

    saveScreenshot(failMount("11220"), "drive-error");
    clickButton("Contact Support...");
    ASSERT_EQ(support.count(), 1);
    EXPECT_EQ(support.received()[0].errorCode, 11220);

    EXPECT_EQ(failMount("12016")->alert().informativeText, "The drive is empty.");
    clickButton("OK");
    EXPECT_THAT(failMount("99999")->alert().buttons, ElementsAre("OK"));
    clickButton("OK");
    QTest::keyClick(failMount("11220"), Qt::Key_Escape);
    EXPECT_EQ(panel.model.driveTaskForDrive(panel.drive()), nullptr);

    clickButton("Format...", failMount("17168", "Tape not formatted"));
    QTest::keyClick(find<Sheet>("formatSheet"), Qt::Key_Escape);
    EXPECT_THAT(findAll<Sheet>(), IsEmpty());
    EXPECT_EQ(panel.runs(Tool::Format), 0);
}

TEST_F(DrivePanel, AMountWhoseOptionFuseRefusesSaysWhatFuseSaid)
{
    UserDefaults::standard().setValue(kQVTLTOLTFSOverrideMountCommandArguments,
                                      "-o no_such_option");
    Panel panel(drivesWith({tape(0, "Day 1")}));
    clickButton("Mount");
    AlertSheet* alert = findAlert("Mount attempt failed");
    EXPECT_THAT(alert->alert().informativeText.toStdString(), HasSubstr("no_such_option"));
    saveScreenshot(alert, "mount-option-refused");
    clickButton("OK", alert);
    waitForState(panel.drive(), State::NotMounted);
}

TEST_F(DrivePanel, ARepairThatWentWellReportsNothing)
{
    Panel panel(drivesWith({tape(0, "Day 1")}));
    std::vector<std::optional<Error>> repairs;
    QObject::connect(
        &panel.model, &QVLDrivesCollectionViewModel::commandLineCompletedOutput,
        [&](const QVTLTODrivePtr&, QVTLTODriveCommand command, const std::optional<Error>& error) {
            if (command == QVTLTODriveCommand::Recover)
                repairs.push_back(error);
        });
    // A tape that needs nothing, then one whose last files came after its last index.
    for (const bool hasLostItsIndex : {false, true}) {
        const QVTLTODrivePtr drive = panel.mountedDrive();
        if (hasLostItsIndex) {
            auto file = FileDescriptor::open(drive->mountPath() + "/clip.mov", O_WRONLY | O_CREAT);
            ASSERT_TRUE(file && ::write(file->get(), "frames", 6) == 6);
            panel.library.killTool();
        } else {
            chooseFromMenu(panel.tile(), "Unmount");
        }
        waitForState(drive, State::NotMounted);

        chooseFromMenu(panel.tile(), "Repair...");
        clickButton("Continue");
        waitFor("the repair", [&] { return repairs.size() == std::size_t(1 + hasLostItsIndex); });
        EXPECT_EQ(repairs.back(), std::nullopt);
        EXPECT_THAT(findAll<Sheet>(), IsEmpty());
        EXPECT_TRUE(panel.library.cartridge("SIM001L8").consistent);
    }
    EXPECT_EQ(panel.runs(Tool::Check), 2);
}

TEST_F(DrivePanel, RepairsOnlyAfterAskingAndReportsASilentFailure)
{
    Panel panel(drivesWith({tape(0, "Day 1")}));
    chooseFromMenu(panel.tile(), "Repair...");
    QTest::keyClick(findAlert("Repair: Are you sure?"), Qt::Key_Escape);
    panel.library.inject({.tool = Tool::Check, .exitStatus = 8});
    chooseFromMenu(panel.tile(), "Repair...");
    clickButton("Continue");
    findAlert("Repair attempt failed");
    EXPECT_EQ(panel.runs(Tool::Check), 1);
}

TEST_F(DrivePanel, EjectsOnlyAfterAGoodUnmount)
{
    Panel panel(drivesWith({tape(0, "Day 1")}));
    panel.library.addFiles("SIM001L8", {{"clip.mov", "frames"}});
    const QVTLTODrivePtr drive = panel.mountedDrive();
    click(panel.tile());
    {
        QFile busy(QString::fromStdString(drive->mountPath() + "/clip.mov"));
        ASSERT_TRUE(busy.open(QIODevice::ReadOnly));
        chooseFromMenu(panel.tile(), "Eject");
        clickButton("OK", findAlert("Can't unmount"));
        EXPECT_EQ(drive->state(), State::Mounted);
        EXPECT_TRUE(panel.model.isSelected());
        EXPECT_THAT(panel.library.commands(sim::Opcode::LoadUnload), IsEmpty());
    }
    chooseFromMenu(panel.tile(), "Eject");
    waitForState(drive, State::NotLoaded);
    EXPECT_FALSE(panel.model.isSelected());
    EXPECT_TRUE(panel.library.cartridge("SIM001L8").consistent);

    clickButton("Load");
    waitForState(drive, State::NotMounted);
}

TEST_F(DrivePanel, KeepsPicksAndSheetsWithTheirDriveWhenAnotherGoes)
{
    Panel panel(drivesWith({tape(0, "A"), tape(1, "B"), tape(2, "C"), tape(3, "D")}));
    const QVTLTODrivePtr a = panel.mountedDrive(0);
    const QVTLTODrivePtr b = panel.mountedDrive(1);
    const QVTLTODrivePtr c = panel.drive(2);
    const QVTLTODrivePtr d = panel.drive(3);
    click(findTile(a));
    click(findTile(b));
    EXPECT_THAT(panel.model.selectedDrives(), ElementsAre(a, b));
    saveScreenshot(&panel.view, "panel-four");

    const NotificationSpy changes(QVLNotificationDrivesContentChanged);
    chooseFromMenu(findTile(c), "Erase");
    panel.library.unplugDrive(0);
    waitFor("the drive to go", [&] { return !panel.model.isVisible(a); });
    EXPECT_THAT(panel.model.selectedDrives(), ElementsAre(b));
    EXPECT_THAT(changes.received().back().visibleDriveIDs,
                ElementsAre(b->guid(), c->guid(), d->guid()));
    eraseTapeAs("Erased", "");
    waitForState(c, State::Mounted);
    EXPECT_THAT(panel.library.toolRuns(Tool::Format),
                ElementsAre(Field(&sim::TraceEntry::barcode, "SIM003L8")));

    chooseFromMenu(findTile(d), "Erase");
    for (const int number : {1, 2, 3})
        panel.library.unplugDrive(number);
    waitForText("No drives found.");
    EXPECT_THAT(findAll<Sheet>(), IsEmpty());
    EXPECT_FALSE(panel.model.isSelected());
    saveScreenshot(&panel.view, "panel-empty");
}

TEST_F(DrivePanel, PicksOneSourceAndSaysWhatIsSelected)
{
    Panel panel(drivesWith({tape(0, "Rushes"), tape(1, "Empty tape")}), QVLType::Source);
    panel.library.addFiles(
        "SIM001L8",
        {{"a.mov", std::string(2000, 'a')}, {"b.mov", std::string(1000, 'b')}, {".ds_store", "x"}});
    click(panel.tile());
    EXPECT_FALSE(panel.model.isSelected());
    const QVTLTODrivePtr rushes = panel.mountedDrive(0);
    const QVTLTODrivePtr empty = panel.mountedDrive(1);
    EXPECT_EQ(rushes->rootFileItem()->children().size(), 2);
    waitForText("3 KB in use");

    click(findTile(empty));
    waitForText("Nothing selected yet");
    QTest::keyClick(findTile(rushes), Qt::Key_Space);
    EXPECT_THAT(panel.model.selectedDrives(), ElementsAre(rushes));
    waitForText("3 KB selected");
    EXPECT_EQ(findTile(empty)->subTextField()->text(), "Empty");
    saveScreenshot(&panel.view, "panel-picked");

    QTest::keyPress(&panel.view, Qt::Key_Alt);
    EXPECT_TRUE(showsText("TB free"));
    QTest::keyRelease(&panel.view, Qt::Key_Alt);
    EXPECT_FALSE(showsText("TB free"));

    panel.model.resetViewContent();
    QObject::connect(&panel.model,
                     &QVLDrivesCollectionViewModel::updatedContentRequestSelectionSignal,
                     [](const QVTLTODrivePtr& drive, const auto& chosen) {
                         drive->rootFileItem()->childWithName("b.mov")->select();
                         drive->contentSelectionChanged();
                         chosen(kBrowserConfirmed);
                     });
    chooseFromMenu(findTile(rushes), "Select files...");
    waitForText("b.mov");
    ASSERT_EQ(panel.model.driveFolders().size(), 1);
    EXPECT_THAT(panel.model.driveFolders()[0]->selectedPaths(), ElementsAre(EndsWith("/b.mov")));

    // A request by URL uses the same tree.
    rushes->rootFileItem()->deselect();
    EXPECT_THAT(panel.model.driveFolders()[0]->selectedPaths(), ElementsAre(EndsWith("/b.mov")));

    // An archive takes the drive: the pick goes, and the browser cannot bring it back.
    rushes->setDriveTransferType(driveTransferTypeFor(QVLType::Archive));
    waitForText("Archiving");
    EXPECT_FALSE(panel.model.isSelected());
    chooseFromMenu(findTile(rushes), "Select files...");
    EXPECT_FALSE(panel.model.isSelected());
}

TEST_F(DrivePanel, DropsAPickWhoseContentHasLeftTheTape)
{
    Panel panel(drivesWith({tape(0, "Rushes")}), QVLType::Source);
    panel.library.addFiles("SIM001L8", {{"a.mov", "a"}, {"b.mov", "b"}});
    const QVTLTODrivePtr drive = panel.mountedDrive();
    drive->rootFileItem()->childWithName("a.mov")->deselect();
    click(panel.tile());
    ASSERT_TRUE(panel.model.isSelected());

    std::filesystem::remove(drive->mountPath() + "/b.mov");
    runOffMainThread(
        [&] { EXPECT_TRUE(succeeded(panel.manager.synchronousIndexAndCatalogDrive(drive))); });
    EXPECT_THAT(panel.model.driveFolders(), IsEmpty());
}

TEST_F(DrivePanel, AsksNothingAboutATapeThatHasLeft)
{
    Panel panel(drivesWith({tape(0, "Day 1")}));
    const QVTLTODrivePtr drive = panel.drive();
    panel.library.inject({.tool = Tool::Mount, .line = "LTFS11220E Oh dear.", .exitStatus = 1});
    for (const char* item : {"Erase", "Rename...", "Repair...", "Mount"}) {
        chooseFromMenu(panel.tile(), item);
        find<Sheet>();
        panel.library.remove("SIM001L8");
        waitFor(QString("the sheet of %1 to end").arg(item),
                [] { return findAll<Sheet>().isEmpty(); });
        panel.library.insert("SIM001L8");
        waitForState(drive, State::NotMounted);
    }
    EXPECT_EQ(panel.runs(Tool::Format) + panel.runs(Tool::Check), 0);
}

TEST_F(DrivePanel, OffersWhatSuitsTheTape)
{
    sim::LibraryDescription description =
        drivesWith({tape(0, "Plain"), tape(1, {}), tape(2, "Locked"), tape(3, "Shelved")});
    description.cartridges[2].writeProtected = true;
    description.cartridges[3].place = sim::onShelf();
    description.drives[3].changer.emplace();
    Panel panel(description);
    panel.mountedDrive(2);
    for (const char* text : {"Mount", "Format", "Write-protected", "Library"})
        waitForText(text);

    EXPECT_THAT(enabledItems(panel.tile(0)),
                ElementsAre("Mount", "Unload", "Erase", "Rename...", "Repair..."));
    EXPECT_THAT(enabledItems(panel.tile(1)), ElementsAre("Unload", "Format"));
    EXPECT_THAT(enabledItems(panel.tile(2)), ElementsAre("Unmount", "Eject", "Create Manifest"));
    EXPECT_THAT(enabledItems(panel.tile(3)), ElementsAre("Library"));
    click(panel.tile(2));
    EXPECT_FALSE(panel.model.isSelected());
    saveScreenshot(&panel.view, "panel-kinds");

    panel.model.formatDrive(panel.drive(2), {});
    findAlert("Can't format a mounted drive");
}

TEST_F(DrivePanel, KeepsAnIncompleteCatalogueInSightOverThePointerAndSaysWhatToDo)
{
    Panel panel(drivesWith({tape(0, "Rushes")}));
    const QVTLTODrivePtr drive = panel.mountedDrive(0);
    waitForText("TB free");
    QVCDriveCollectionViewItem* tile = panel.tile();
    QWidget* warning = tile->catalogWarningField();
    EXPECT_FALSE(warning->isVisible());

    catalog::CatalogState lacking{.kind = catalog::CatalogState::Kind::Lacking};
    for (const char* path : {"Day/a.mov", "Day/b.mov"})
        lacking.lacks.addLack(path, Error::posix(EIO, path));
    drive->setCatalogState(lacking);
    // What the history lacks comes on a line of its own.
    drive->setCatalogNote(
        drive->catalogNote() + '\n'
        + catalog::describeVersionMissed(Error::posix(ENOSPC, "Rushes"), "/catalogues/Rushes"));
    waitForText("Catalogue incomplete");
    saveScreenshot(&panel.view, "panel-catalogue-incomplete");
    QTest::mouseMove(tile, tile->rect().center());
    waitFor("the pointer", [&] { return tile->hasMouse(); });
    saveScreenshot(&panel.view, "panel-catalogue-incomplete-pointer");

    // Beside the free size, apart from it and inside the tile's outline.
    EXPECT_TRUE(warning->isVisible());
    EXPECT_THAT(tile->subTextField()->text().toStdString(), EndsWith("TB free"));
    EXPECT_TRUE(tile->subTextField()->isVisible());
    EXPECT_FALSE(warning->geometry().intersects(tile->subTextField()->geometry()));
    EXPECT_TRUE(QRect(15, 15, 160, 160).contains(warning->geometry()));
    const auto* words = warning->findChild<QLabel*>("catalogWarningText");
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text(), "Catalogue incomplete");
    EXPECT_EQ(words->palette().color(QPalette::WindowText), QVUIStyleKit::warningGradientColor1());
    EXPECT_LE(words->sizeHint().width(), words->width()) << "shown whole";

    // The note, each part a paragraph that wraps, with a tape's names as plain text.
    QHelpEvent help(QEvent::ToolTip, warning->rect().center(),
                    warning->mapToGlobal(warning->rect().center()));
    QCoreApplication::sendEvent(warning, &help);
    QWidget* tip = nullptr;
    waitFor("the tool tip", [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->inherits("QTipLabel") && window->isVisible())
                tip = window;
        }
        return tip != nullptr;
    });
    saveScreenshot(tip, "panel-catalogue-incomplete-tip");
    const auto* tipLabel = qobject_cast<QLabel*>(tip);
    ASSERT_NE(tipLabel, nullptr);
    EXPECT_TRUE(tipLabel->wordWrap());
    const int characters = tip->width() / tip->fontMetrics().averageCharWidth();
    EXPECT_LE(characters, 90) << "a line of a readable length";
    EXPECT_GE(tip->height(), 4 * tip->fontMetrics().height()) << "the note, wrapped";
    const std::string tipText =
        QTextDocumentFragment::fromHtml(tipLabel->text()).toPlainText().toStdString();
    EXPECT_THAT(tipText, HasSubstr("Day/a.mov, Day/b.mov"));
    EXPECT_THAT(tipText, HasSubstr(lacking.whatToDo().toStdString()));
    EXPECT_THAT(tipText, HasSubstr("Make room there to keep"));
    QToolTip::hideText();
    click(tile);
    waitFor("the pick", [&] { return panel.model.isSelected(); });
    saveScreenshot(&panel.view, "panel-catalogue-incomplete-picked");

    // Before a mount, below the button that takes the status line's place.
    ASSERT_TRUE(succeeded(panel.unmount(drive)));
    drive->setCatalogState(lacking);
    waitForText("Mount", tile);
    waitFor("the warning", [&] { return warning->isVisible(); });
    saveScreenshot(&panel.view, "panel-catalogue-incomplete-unmounted");
    EXPECT_FALSE(warning->geometry().intersects(tile->actionButton()->geometry()));
    EXPECT_TRUE(QRect(15, 15, 160, 160).contains(warning->geometry()));

    drive->setCatalogState({});
    waitFor("the warning to go", [&] { return !warning->isVisible(); });
}

TEST_F(DrivePanel, RenamesToALegalNameOnly)
{
    Panel panel(drivesWith({tape(0, "Old")}));
    chooseFromMenu(panel.tile(), "Rename...");
    AlertSheet* prompt = findAlert("Rename Tape");
    for (const char* name : {"", "../up"}) {
        typeInto("renameField", name);
        QTest::keyClick(find("renameField"), Qt::Key_Return);
        ASSERT_TRUE(prompt->isVisible()) << name;
    }
    typeInto("renameField", "Day 2");
    saveScreenshot(prompt, "rename");
    QTest::keyClick(find("renameField"), Qt::Key_Return);
    waitForText("Day 2", panel.tile());
}

TEST_F(DrivePanel, WritesAManifestOrSaysWhyNot)
{
    const DesktopSpy desktop;
    const TemporaryFolder folder;
    Panel panel(drivesWith({tape(0, "Day 1")}));
    const QVTLTODrivePtr drive = panel.mountedDrive();

    chooseFromMenu(panel.tile(), "Create Manifest");
    QTest::keyClick(find<Sheet>(), Qt::Key_Escape);
    EXPECT_EQ(drive->state(), State::Mounted);

    panel.model.createManifestForDrive(drive, folder.write("a file"));
    clickButton("OK", findAlert());
    EXPECT_EQ(drive->state(), State::Mounted);

    const TemporaryFolder chosen;
    chooseFromMenu(panel.tile(), "Create Manifest");
    typeInto("fileNameEdit", QString::fromStdString(chosen.path()));
    ASSERT_THAT(find<QFileDialog>()->selectedFiles(),
                ElementsAre(QString::fromStdString(chosen.path())));
    clickButton("Choose");
    waitForState(drive, State::Mounted);
    EXPECT_FALSE(std::filesystem::is_empty(chosen.path()));

    // An unmount begins before the manifest's end is handled.
    bool isDone = false;
    panel.model.createManifestForDrive(drive, folder.path(), [&] { isDone = true; });
    EXPECT_EQ(drive->state(), State::CreatingManifest);
    panel.manager.updateDrive(drive, State::Unmounting);
    waitFor("the manifest", [&] { return isDone; });
    EXPECT_EQ(drive->state(), State::Unmounting);
}

} // namespace
} // namespace orvane::test
