#include "app/drives/QVLDrivesCollectionViewController.h"

#include "app/base/AlertSheet.h"
#include "app/base/Labels.h"
#include "app/base/OpenPanel.h"
#include "app/drives/QVCDriveCollectionViewItem.h"
#include "app/drives/TileGrid.h"
#include "app/drives/base/DriveCommands.h"
#include "app/drives/library/QVLLibraryWindowController.h"
#include "app/drives/sheets/QVLDriveFormatWindowController.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>

namespace orvane {

namespace {
using Panel = QVLDrivesCollectionViewController;
using State = QVTLTODriveState;
using Tile = QVCDriveCollectionViewItem;

constexpr QSize kRenameFieldSize(200, 24);

} // namespace

QVLDrivesCollectionViewController::QVLDrivesCollectionViewController(
    QVLDrivesCollectionViewModel& viewModel)
    : QVLFlowContentViewController(viewModel)
    , m_collectionView(new TileGrid)
    , m_label(makeEmptyStateLabel(tr("No drives found."), "noDrivesLabel"))
{
    setObjectName("drivePanel");

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_collectionView, 0, 0);
    layout->addWidget(m_label, 0, 0, Qt::AlignCenter);
    bindViewModel();
}

void QVLDrivesCollectionViewController::bindViewModel()
{
    connect(&viewModel(), &QVLDrivesCollectionViewModel::updatedContentSignal, this,
            &Panel::reloadTiles);
    connect(&viewModel(), &QVLDrivesCollectionViewModel::updatedDriveSelectionSignal, this,
            &Panel::refreshSelection);
    connect(&viewModel(), &QVLDrivesCollectionViewModel::updatedDriveDeselectionSignal, this,
            &Panel::refreshSelection);
    connect(&viewModel(), &QVLDrivesCollectionViewModel::driveError, this,
            &Panel::throwAlertForDrive);
    connect(&viewModel(), &QVLDrivesCollectionViewModel::formatSheetRequested, this,
            &Panel::openDriveFormatWindowForDrive);
    reloadTiles();
}

void QVLDrivesCollectionViewController::showEvent(QShowEvent*)
{
    viewModel().viewWillAppear();
}

QVCDriveCollectionViewItem*
QVLDrivesCollectionViewController::tileForDrive(const QVTLTODrivePtr& drive) const
{
    const auto found = std::ranges::find(m_tiles, drive, &Tile::drive);
    return found != m_tiles.end() ? *found : nullptr;
}

void QVLDrivesCollectionViewController::reloadTiles()
{
    QList<Tile*> tiles;
    for (const QVTLTODrivePtr& drive : viewModel().visibleDrives())
        tiles << (tileForDrive(drive) ? tileForDrive(drive) : makeTile(drive));
    for (Tile* tile : std::exchange(m_tiles, tiles)) {
        if (tiles.contains(tile))
            continue;
        tile->hide();
        tile->deleteLater();
    }

    m_collectionView->setTiles({m_tiles.begin(), m_tiles.end()});
    m_label->setHidden(viewModel().isPopulated());
    refreshSelection();
}

void QVLDrivesCollectionViewController::refreshSelection()
{
    for (const Tile* tile : std::as_const(m_tiles))
        tile->viewModel().setSelected(viewModel().isDriveSelected(tile->drive()));
}

QVCDriveCollectionViewItem* QVLDrivesCollectionViewController::makeTile(const QVTLTODrivePtr& drive)
{
    auto* tile = new Tile(drive, viewModel().type());
    const auto route = [&](auto signal, auto* receiver, auto action) {
        connect(tile, signal, receiver, [=] { (receiver->*action)(drive); });
    };
    route(&Tile::toggleSelect, &viewModel(), &QVLDrivesCollectionViewModel::toggleSelectDrive);
    route(&Tile::showDriveContent, &viewModel(),
          &QVLDrivesCollectionViewModel::requestContentForDrive);
    route(&Tile::toggleDriveLoad, &viewModel(), &QVLDrivesCollectionViewModel::toggleDriveLoad);
    route(&Tile::toggleDriveMount, this, &Panel::toggleDriveMount);
    route(&Tile::openLibrarySidecar, this, &Panel::openDriveLibraryWindowForDrive);
    route(&Tile::formatDrive, this, &Panel::openDriveFormatWindowForDrive);
    route(&Tile::renameDrive, this, &Panel::openDriveRenameWindowForDrive);
    route(&Tile::repairDrive, this, &Panel::openDriveRepairPromptForDrive);
    route(&Tile::createManifest, this, &Panel::beginSheetForManifestCreation);
    return tile;
}

void QVLDrivesCollectionViewController::toggleDriveMount(const QVTLTODrivePtr& drive)
{
    const State state = drive->state();
    if (drive->tapeFormatCompatibility() == TapeFormatCompatibility::Incompatible
        && state != State::NotLoaded)
        viewModel().unloadDrive(drive);
    else if (state == State::Unformatted)
        openDriveFormatWindowForDrive(drive);
    else if (state == State::NotLoaded && drive->isInLibrary())
        openDriveLibraryWindowForDrive(drive);
    else
        viewModel().toggleDriveAction(drive);
}

void QVLDrivesCollectionViewController::beginSheetForDrive(Sheet* sheet,
                                                           const QVTLTODrivePtr& drive,
                                                           std::function<void(int code)> onEnd)
{
    connect(&viewModel(), &QVLDrivesCollectionViewModel::updatedContentSignal, sheet,
            [&model = viewModel(), sheet, drive] {
                if (!model.isVisible(drive))
                    sheet->endSheet(Sheet::Rejected);
            });
    sheet->beginSheet(this, [self = QPointer(this), onEnd = std::move(onEnd)](int code) {
        if (self && onEnd)
            onEnd(code);
    });
}

void QVLDrivesCollectionViewController::beginSheetForTape(Sheet* sheet, const QVTLTODrivePtr& drive,
                                                          std::function<void(int code)> onEnd)
{
    connect(drive.get(), &QVTLTODrive::stateChanged, sheet, [sheet](State state) {
        if (state == State::NotLoaded)
            sheet->endSheet(Sheet::Rejected);
    });
    beginSheetForDrive(sheet, drive, std::move(onEnd));
}

void QVLDrivesCollectionViewController::throwAlertForDrive(const QVTLTODrivePtr& drive,
                                                           const Error& error)
{
    Alert alert = Alert::withError(error);
    alert.style = Alert::Style::critical;
    if (!error.reason.isEmpty() && error.reason != error.description)
        alert.informativeText = error.reason;
    const auto respond = [=, this](int response) {
        viewModel().handleModalResponse(response, error, drive);
    };
    if (const Remedy remedy = remedyForError(error);
        remedy == Remedy::repair || remedy == Remedy::format)
        beginSheetForTape(new AlertSheet(alert), drive, respond);
    else
        beginSheetForDrive(new AlertSheet(alert), drive, respond);
}

void QVLDrivesCollectionViewController::openDriveRenameWindowForDrive(const QVTLTODrivePtr& drive)
{
    auto* sheet =
        new AlertSheet({.messageText = tr("Rename Tape"),
                        .informativeText = tr("This will rename tape %1").arg(drive->tapeName()),
                        .buttons = {tr("OK"), tr("Cancel")}});
    auto* field = new QLineEdit;
    field->setObjectName("renameField");
    field->setFixedSize(kRenameFieldSize);
    sheet->setAccessoryView(field);

    sheet->button(0)->setEnabled(false);
    connect(field, &QLineEdit::textChanged, sheet, [sheet](const QString& name) {
        sheet->button(0)->setEnabled(QVLDriveFormatViewModel::isValidTapeName(name));
    });
    beginSheetForTape(sheet, drive, [=, this](int response) {
        if (response == kFirstButton)
            viewModel().renameDrive(drive, field->text());
    });
}

void QVLDrivesCollectionViewController::openDriveRepairPromptForDrive(const QVTLTODrivePtr& drive)
{
    auto* sheet = new AlertSheet({
        .messageText = tr("Repair: Are you sure?"),
        .informativeText = tr(
            "Repairing can take several hours. Don’t start unless you’re really sure why. When in doubt, reach out to Orvane Support."),
        .buttons = {tr("Continue"), tr("Cancel")},
        .style = Alert::Style::critical,
    });
    beginSheetForTape(sheet, drive, [=, this](int response) {
        if (response == kFirstButton)
            viewModel().recoverInconsistentDrive(drive);
    });
}

void QVLDrivesCollectionViewController::openDriveFormatWindowForDrive(const QVTLTODrivePtr& drive)
{
    // Sheets for two drives can be waiting at once, so each has a model of its own.
    auto* sheet = new QVLDriveFormatWindowController(
        [&model = viewModel(), drive](const QVariantMap& arguments) {
            model.formatDrive(drive, arguments);
        });
    QVLDriveFormatViewModel& format = sheet->viewModel();
    const auto [name, barcode] = m_failedFormats.take(drive->guid());
    format.setTapeName(name);
    format.setTapeBarcode(barcode);
    format.prepopulateWithDrive(drive);

    connect(&viewModel(), &QVLDrivesCollectionViewModel::commandLineOutput, sheet,
            &QVLDriveFormatWindowController::receivedEventFromDrive);
    connect(&viewModel(), &QVLDrivesCollectionViewModel::commandLineCompletedOutput, sheet,
            &QVLDriveFormatWindowController::receivedCompletionFromDrive);
    beginSheetForTape(sheet, drive, [this, drive, &format](int) {
        if (format.failed())
            m_failedFormats.insert(drive->guid(), {format.tapeName(), format.tapeBarcode()});
    });
}

void QVLDrivesCollectionViewController::openDriveLibraryWindowForDrive(const QVTLTODrivePtr& drive)
{
    beginSheetForDrive(new QVLLibraryWindowController(viewModel().driveManager(), drive), drive);
}

void QVLDrivesCollectionViewController::beginSheetForManifestCreation(const QVTLTODrivePtr& drive)
{
    const auto create = [&model = viewModel(), drive](const std::vector<std::string>& folders) {
        model.createManifestForDrive(drive, folders.front());
    };
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    beginSheetForDrive(new OpenPanel(OpenPanel::Choice::oneFolder, desktop, create), drive);
}

} // namespace orvane
