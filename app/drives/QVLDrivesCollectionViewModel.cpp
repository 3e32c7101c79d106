// The drives that the panel shows, and the picks among them.

#include "app/drives/QVLDrivesCollectionViewModel.h"

#include "app/base/AppNotifications.h"
#include "app/base/QVLBrowserType.h"
#include "app/drives/QVLDriveCollectionViewItemViewModel.h"
#include "engine/record/QVLDriveFolder.h"
#include "engine/record/QVLStringCompare.h"
#include "platform/Log.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODriveManager.h"

#include <QPointer>

namespace orvane {

namespace {

using Tile = QVLDriveCollectionViewItemViewModel;

constexpr quint64 kItemsPerProgressLine = 10'000;

void logProgress(const QVTLTODrive& drive, quint64 counter, const char* format)
{
    if (counter % kItemsPerProgressLine == 0)
        sendLogMessage(QString(format).arg(drive.name(), stringForDriveState(drive.state()),
                                           QString::number(counter)));
}

bool contains(const QVLDrivesCollectionViewModel::Drives& drives, const QVTLTODrivePtr& drive)
{
    return std::ranges::find(drives, drive) != drives.end();
}

bool isOneFolderSelected(QVTLTFSSelectableFileItem& root)
{
    const auto selection = root.selection();
    return selection.size() == 1 && selection.front()->isDirectory();
}

} // namespace

QVLDrivesCollectionViewModel::QVLDrivesCollectionViewModel(QVLType type,
                                                           QVTLTODriveManager& driveManager)
    : QVLFlowItemViewModel(type)
    , m_driveManager(driveManager)
{
    const auto refresh = [this](const QVTLTODrivePtr&) { updateContent(); };
    m_driveAddedToken = driveManager.addDriveAddedBlock(refresh);
    m_driveRemovedToken = driveManager.addDriveRemovedBlock(refresh);
    viewWillAppear();
}

QVLDrivesCollectionViewModel::~QVLDrivesCollectionViewModel()
{
    m_driveManager.removeDriveAddedBlock(m_driveAddedToken);
    m_driveManager.removeDriveRemovedBlock(m_driveRemovedToken);
}

void QVLDrivesCollectionViewModel::viewWillAppear()
{
    m_driveManager.setDriveUnmountedBlock([self = QPointer(this)](const QVTLTODrivePtr& drive) {
        if (self)
            self->deselectDrive(drive);
    });
    m_driveManager.setDriveUpdateIndexBlock([](const QVTLTODrivePtr& drive) {
        logProgress(*drive, drive->indexCounter(), "Drive Manager - \"%1\" is %2 (found %3 items)");
    });
    m_driveManager.setDriveUpdateCatalogBlock([](const QVTLTODrivePtr& drive) {
        logProgress(*drive, drive->catalogCounter(), "Drive Manager - \"%1\" is %2 (%3 items)");
    });
    m_driveManager.setIsValidDriveIndexBlock(
        [blacklist = QVLStringCompare()](const std::string& path) {
            return !blacklist.containsPathComponentInString(path);
        });
    updateContent();
}

void QVLDrivesCollectionViewModel::updateContent()
{
    const Drives before = std::exchange(m_visibleDrives, m_driveManager.drives());
    for (const QVTLTODrivePtr& drive : before) {
        if (isVisible(drive))
            continue;
        disconnect(drive.get(), nullptr, this, nullptr);
        deselectDrive(drive);
    }
    for (const QVTLTODrivePtr& drive : m_visibleDrives) {
        if (!contains(before, drive))
            watchDrive(drive);
    }

    emit isPopulatedChanged();
    emit isSelectedChanged();
    emit updatedContentSignal(nullptr);
    NotificationCenter::defaultCenter().post(
        QVLNotificationDrivesContentChanged,
        {.containsDrives = isPopulated(), .visibleDriveIDs = visibleDriveIDs()});
}

void QVLDrivesCollectionViewModel::watchDrive(const QVTLTODrivePtr& drive)
{
    connect(drive.get(), &QVTLTODrive::driveTransferTypeChanged, this, [this, &watched = *drive] {
        if (Tile::isHeldByOtherFlow(watched, type()))
            deselectDrive(watched.shared_from_this());
    });
    connect(drive.get(), &QVTLTODrive::rootFileItemChanged, this,
            [this, &watched = *drive] { restoreChosenContent(watched.shared_from_this()); });
}

void QVLDrivesCollectionViewModel::saveChosenContent(const QVTLTODrivePtr& drive)
{
    if (const auto root = drive->rootFileItem())
        m_chosenContent.insert_or_assign(drive, SavedSelection(*root));
}

void QVLDrivesCollectionViewModel::restoreChosenContent(const QVTLTODrivePtr& drive)
{
    const auto chosen = m_chosenContent.find(drive);
    if (chosen == m_chosenContent.end())
        return;

    const auto root = drive->rootFileItem();
    if (root && SavedSelection(*root) != chosen->second) {
        chosen->second.restoreIn(*root);
        drive->contentSelectionChanged();
    }
    // A pick whose content has gone would stand for the whole tape.
    if (!root || root->selection().empty())
        deselectDrive(drive);
}

QByteArrayList QVLDrivesCollectionViewModel::visibleDriveIDs() const
{
    QByteArrayList identifiers;
    for (const QVTLTODrivePtr& drive : m_visibleDrives)
        identifiers << drive->guid();
    return identifiers;
}

bool QVLDrivesCollectionViewModel::isVisible(const QVTLTODrivePtr& drive) const
{
    return contains(m_visibleDrives, drive);
}

QVLDrivesCollectionViewModel::Drives QVLDrivesCollectionViewModel::selectedDrives() const
{
    Drives drives = m_visibleDrives;
    std::erase_if(drives, [this](const QVTLTODrivePtr& drive) { return !isDriveSelected(drive); });
    return drives;
}

bool QVLDrivesCollectionViewModel::isDriveSelected(const QVTLTODrivePtr& drive) const
{
    return contains(m_selectedDrives, drive);
}

bool QVLDrivesCollectionViewModel::canSelectDrive(const QVTLTODrive& drive) const
{
    if (drive.active() || !drive.isMounted() || Tile::isHeldByOtherFlow(drive, type()))
        return false;
    return type() == QVLType::Source || (type() == QVLType::Destination && !drive.writeProtect());
}

void QVLDrivesCollectionViewModel::selectDrive(const QVTLTODrivePtr& drive)
{
    if (!isDriveSelected(drive) && !(isVisible(drive) && canSelectDrive(*drive)))
        return;

    for (const QVTLTODrivePtr& other : selectedDrives()) {
        if (other != drive && !allowsMultipleSelection())
            deselectDrive(other);
    }
    if (const auto root = drive->rootFileItem(); root && root->selection().empty())
        root->select();
    saveChosenContent(drive);
    drive->contentSelectionChanged();
    if (!isDriveSelected(drive))
        m_selectedDrives.push_back(drive);
    emit isSelectedChanged();
    emit updatedDriveSelectionSignal(drive);
}

void QVLDrivesCollectionViewModel::deselectDrive(const QVTLTODrivePtr& drive)
{
    m_chosenContent.erase(drive);
    if (std::erase(m_selectedDrives, drive) == 0)
        return;

    if (const auto root = drive->rootFileItem())
        root->deselect();
    drive->contentSelectionChanged();
    emit isSelectedChanged();
    emit updatedDriveDeselectionSignal(drive);
}

void QVLDrivesCollectionViewModel::toggleSelectDrive(const QVTLTODrivePtr& drive)
{
    if (!isDriveSelected(drive))
        selectDrive(drive);
    else if (canSelectDrive(*drive))
        deselectDrive(drive);
}

void QVLDrivesCollectionViewModel::resetViewContent()
{
    for (const QVTLTODrivePtr& drive : selectedDrives())
        deselectDrive(drive);
    m_chosenContent.clear();
}

std::vector<std::shared_ptr<QVLDriveFolder>> QVLDrivesCollectionViewModel::driveFolders()
{
    std::vector<std::shared_ptr<QVLDriveFolder>> folders;
    for (const QVTLTODrivePtr& drive : selectedDrives()) {
        // A new index may have come unannounced, and no other must come until the folder is made.
        const auto locked = drive->lock();
        restoreChosenContent(drive);
        if (!isDriveSelected(drive))
            continue;

        folders.push_back(std::make_shared<QVLDriveFolder>(drive, Tile::iconForDrive(*drive)));
        // The ticks may be those that a retrieve has left.
        if (type() == QVLType::Destination && !isOneFolderSelected(folders.back()->rootFileItem()))
            folders.back()->replaceRootFileItemSelectionWithNewPath({});
    }
    return folders;
}

void QVLDrivesCollectionViewModel::requestContentForDrive(const QVTLTODrivePtr& drive)
{
    if (!isVisible(drive) || !drive->isMounted())
        return;
    // The browser shows the tree as it stands: this flow's earlier pick, or else nothing, and not
    // what the other flow has ticked meanwhile.
    restoreChosenContent(drive);
    if (const auto root = drive->rootFileItem(); root && !isDriveSelected(drive))
        root->deselect();
    emit updatedContentRequestSelectionSignal(drive, [self = QPointer(this), drive](int result) {
        if (!self || result != kBrowserConfirmed || !self->isVisible(drive))
            return;
        self->saveChosenContent(drive);
        self->selectDrive(drive);
    });
}

} // namespace orvane
