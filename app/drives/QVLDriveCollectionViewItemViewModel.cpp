#include "app/drives/QVLDriveCollectionViewItemViewModel.h"

#include "app/drawing/Artwork.h"
#include "engine/record/QVITransferInfo.h"
#include "platform/ValueTransformers.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"

#include <QKeyEvent>

namespace orvane {

namespace {

/// The modifiers that are down once the key has moved; platforms differ on the key's own.
Qt::KeyboardModifiers modifiersAfter(const QKeyEvent& event)
{
    constexpr std::pair<Qt::Key, Qt::KeyboardModifier> kModifierKeys[]{
        {Qt::Key_Alt, Qt::AltModifier},
        {Qt::Key_Shift, Qt::ShiftModifier},
        {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Meta, Qt::MetaModifier},
    };
    Qt::KeyboardModifiers modifiers = event.modifiers();
    for (const auto& [key, modifier] : kModifierKeys) {
        if (event.key() == key)
            modifiers.setFlag(modifier, event.type() == QEvent::KeyPress);
    }
    return modifiers;
}

} // namespace

QVLDriveCollectionViewItemViewModel::QVLDriveCollectionViewItemViewModel(QVTLTODrivePtr drive,
                                                                         QVLType type)
    : m_drive(std::move(drive))
    , m_type(type)
{
    const auto follow = [this](auto slot, auto... signal) {
        (connect(m_drive.get(), signal, this, slot), ...);
    };
    follow([this] { emit changed(); }, &QVTLTODrive::stateChanged, &QVTLTODrive::activeChanged,
           &QVTLTODrive::nameChanged, &QVTLTODrive::barcodeChanged,
           &QVTLTODrive::tapePropertiesChanged, &QVTLTODrive::isInLibraryChanged,
           &QVTLTODrive::disableFormatChanged, &QVTLTODrive::indexCounterCoarseChanged,
           &QVTLTODrive::catalogCounterCoarseChanged, &QVTLTODrive::catalogNoteChanged);
    follow(
        [this] {
            m_content.reset();
            emit changed();
        },
        &QVTLTODrive::sizesChanged, &QVTLTODrive::rootFileItemChanged, &QVTLTODrive::volumeChanged,
        &QVTLTODrive::driveTransferTypeChanged);
    QCoreApplication::instance()->installEventFilter(this);
}

QIcon QVLDriveCollectionViewItemViewModel::iconForDrive(const QVTLTODrive&)
{
    return artwork(Artwork::Drive);
}

bool QVLDriveCollectionViewItemViewModel::isHeldByOtherFlow(const QVTLTODrive& drive, QVLType type)
{
    const int holder = drive.driveTransferType();
    return (type == QVLType::Source && holder == driveTransferTypeFor(QVLType::Archive))
           || (type == QVLType::Destination && holder == driveTransferTypeFor(QVLType::Retrieve));
}

bool QVLDriveCollectionViewItemViewModel::driveGreyout() const
{
    return (m_type == QVLType::Destination && m_drive->writeProtect())
           || isHeldByOtherFlow(*m_drive, m_type);
}

QString QVLDriveCollectionViewItemViewModel::textToolTip() const
{
    const QString serial = volumeSerialNumber();
    if (serial.isEmpty() || serial == "empty")
        return tr("No tape serial available");
    return tr("Tape serial: %1").arg(serial);
}

QString QVLDriveCollectionViewItemViewModel::actionButtonTitle() const
{
    const State state = m_drive->state();
    if (!isCompatible() && state != State::NotLoaded)
        return tr("Eject");
    if (state == State::Unformatted && !m_drive->willIgnoreTapeUnformattedState())
        return tr("Format");
    if (state == State::Unformatted || state == State::NotMounted)
        return tr("Mount");
    return m_drive->isInLibrary() ? tr("Library") : tr("Load");
}

bool QVLDriveCollectionViewItemViewModel::actionButtonHide() const
{
    return m_drive->active() || !allowsChoosing() || isState({State::Mounted});
}

QString QVLDriveCollectionViewItemViewModel::subTextString() const
{
    if (isHeldByOtherFlow(*m_drive, m_type))
        return m_type == QVLType::Source ? tr("Archiving") : tr("Retrieving");
    if (!QVTLTODrive::isIdleState(m_drive->state()))
        return busyStatus();
    if (m_type != QVLType::Source && m_type != QVLType::Destination)
        return tr("Error");
    if (!allowsChoosing())
        return tr("Write-protected");
    if (!m_hasMouse && content().selectionDescription)
        return *content().selectionDescription;
    return m_type == QVLType::Source ? sourceStatus() : destinationStatus();
}

bool QVLDriveCollectionViewItemViewModel::warnsOfCatalog() const
{
    // From the catalogue's state, also before the tape is mounted.
    return isState({State::NotMounted, State::Mounted}) && m_drive->catalogIsIncomplete();
}

QString QVLDriveCollectionViewItemViewModel::catalogWarning() const
{
    return warnsOfCatalog() ? tr("Catalogue incomplete") : QString();
}

QString QVLDriveCollectionViewItemViewModel::catalogWarningToolTip() const
{
    return warnsOfCatalog() ? m_drive->catalogNote() : QString();
}

QString QVLDriveCollectionViewItemViewModel::busyStatus() const
{
    const State state = m_drive->state();
    if (state == State::Indexing && m_drive->indexCounterCoarse() > 0)
        return tr("Indexing %1 files...").arg(m_drive->indexCounterCoarse());
    if (state == State::Cataloging && m_drive->catalogCounterCoarse() > 0)
        return tr("Cataloging %1 files...").arg(m_drive->catalogCounterCoarse());
    return stringForDriveState(state);
}

QString QVLDriveCollectionViewItemViewModel::sourceStatus() const
{
    if (m_isAltHeld)
        return sizeText(m_drive->freeSizeInBytes(), tr("free"));
    if (content().usedSize == 0)
        return m_selected ? tr("Nothing selected yet") : tr("Empty");
    return sizeText(content().usedSize, m_selected ? tr("selected") : tr("in use"));
}

QString QVLDriveCollectionViewItemViewModel::destinationStatus() const
{
    const quint64 freeSize = m_drive->freeSizeInBytes();
    return freeSize == 0 ? tr("Tape is full") : sizeText(freeSize, tr("free"));
}

QString QVLDriveCollectionViewItemViewModel::sizeText(quint64 size, const QString& word)
{
    if (size == kUnknownSize)
        return tr("Unknown size");
    return QVIDiskSpaceToStringValueTransformer::transformedValue(size) + ' ' + word;
}

const QVLDriveCollectionViewItemViewModel::Content&
QVLDriveCollectionViewItemViewModel::content() const
{
    if (!m_content) {
        const auto root = m_drive->rootFileItem();
        m_content =
            Content{m_drive->usedSizeInBytes(), root ? root->selectionDescription() : std::nullopt};
    }
    return *m_content;
}

bool QVLDriveCollectionViewItemViewModel::menuEnabled() const
{
    return !m_drive->active() && !isHeldByOtherFlow(*m_drive, m_type);
}

QString QVLDriveCollectionViewItemViewModel::selectString() const
{
    return m_type == QVLType::Source ? tr("Select files...") : tr("Destination Folder...");
}

bool QVLDriveCollectionViewItemViewModel::selectFilesEnabled() const
{
    return allowsChoosing() && isState({State::Mounted});
}

QString QVLDriveCollectionViewItemViewModel::mountTitle() const
{
    return isState({State::NotLoaded, State::NotMounted}) ? tr("Mount") : tr("Unmount");
}

bool QVLDriveCollectionViewItemViewModel::mountEnabled() const
{
    return isCompatible() && isFree() && isState({State::NotMounted, State::Mounted});
}

QString QVLDriveCollectionViewItemViewModel::loadTitle() const
{
    if (isState({State::NotLoaded}))
        return tr("Load");
    return isState({State::Unformatted, State::NotMounted}) ? tr("Unload") : tr("Eject");
}

bool QVLDriveCollectionViewItemViewModel::loadEnabled() const
{
    return isFree()
           && isState({State::NotLoaded, State::Unformatted, State::NotMounted, State::Mounted});
}

bool QVLDriveCollectionViewItemViewModel::libraryEnabled() const
{
    return m_drive->isInLibrary() && !m_drive->active();
}

QString QVLDriveCollectionViewItemViewModel::formatString() const
{
    return isState({State::Unformatted}) ? tr("Format") : tr("Erase");
}

bool QVLDriveCollectionViewItemViewModel::formatEnabled() const
{
    return !m_drive->disableFormat() && isWritable()
           && isState({State::Unformatted, State::NotMounted});
}

bool QVLDriveCollectionViewItemViewModel::renameEnabled() const
{
    return isWritable() && isState({State::NotMounted});
}

bool QVLDriveCollectionViewItemViewModel::createManifestEnabled() const
{
    return isState({State::Mounted});
}

bool QVLDriveCollectionViewItemViewModel::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        change(m_isAltHeld, modifiersAfter(*static_cast<QKeyEvent*>(event)) == Qt::AltModifier);
    // After Alt+Tab the release goes to another window.
    else if (event->type() == QEvent::ApplicationDeactivate)
        change(m_isAltHeld, false);
    return false;
}

void QVLDriveCollectionViewItemViewModel::change(bool& member, bool value)
{
    if (std::exchange(member, value) != value)
        emit changed();
}

bool QVLDriveCollectionViewItemViewModel::isState(std::initializer_list<State> states) const
{
    return std::ranges::find(states, m_drive->state()) != states.end();
}

bool QVLDriveCollectionViewItemViewModel::isCompatible() const
{
    return m_drive->tapeFormatCompatibility() != TapeFormatCompatibility::Incompatible;
}

bool QVLDriveCollectionViewItemViewModel::isWritable() const
{
    return isCompatible() && !m_drive->writeProtect();
}

bool QVLDriveCollectionViewItemViewModel::isFree() const
{
    return m_drive->driveTransferType() == 0;
}

bool QVLDriveCollectionViewItemViewModel::allowsChoosing() const
{
    return m_type == QVLType::Source
           || (m_type == QVLType::Destination && !m_drive->writeProtect());
}

} // namespace orvane
