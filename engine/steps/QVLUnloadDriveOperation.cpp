#include "engine/steps/QVLUnloadDriveOperation.h"

#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {

namespace {

/// The slot that the cartridge came from or, when that has been filled, the first free one after
/// it. A library that knows no such slot names address 0, which may be its picker's.
tl::expected<int, QString> slotToReturnTo(const SCSILibraryElement& drive,
                                          const SCSILibraryElementList& elements)
{
    const int home = drive[kSCSILibraryElementSourceStorageElementAddress].toInt();
    const auto index = indexOfLibraryElementWithAddress(home, elements);
    if (!index)
        return tl::unexpected<QString>("The destination address is unknown");
    if (const auto free = addressOfFirstUnoccupiedLibraryElementInRange(
            *index, elements.size() - *index, elements))
        return *free;
    return tl::unexpected<QString>("No available slots in Library");
}

} // namespace

void QVLUnloadDriveOperation::main()
{
    if (!transferInfo().shouldUnloadAfterTransfer() || !transferInfo().didUnmountTape()) {
        sendLogMessage("Won't unload.");
        return;
    }
    setState(QVLTransferState::Unloading);
    sendInfoLog();
    if (isCancelled())
        return;
    if (drive()->isInLibrary())
        moveDrive();
    else
        unloadDrive();
}

void QVLUnloadDriveOperation::unloadDrive() const
{
    const auto result = driveManager().synchronousUnloadDrive(drive());
    log(result ? "Unloaded the Tape." : "Couldn't unload the Tape: " + result.error().description);
}

void QVLUnloadDriveOperation::moveDrive() const
{
    const auto giveUp = [this](const QString& why) {
        log(QString("Couldn't move the Tape: %1.").arg(why));
    };

    const auto elements = driveManager().synchronousFetchLibraryElementListFromDrive(drive());
    if (!elements)
        return giveUp(QString("No Library Element info (%1)").arg(elements.error().description));
    const auto driveElement = driveManager().driveLibraryElementFromArray(*drive(), *elements);
    if (!driveElement)
        return giveUp("No Library Element Dictionary");
    const auto to = slotToReturnTo(*driveElement, *elements);
    if (!to)
        return giveUp(to.error());

    const int from = driveElement->value(kSCSILibraryElementAddress).toInt();
    const QString tag = driveElement->value(kSCSILibraryElementVolumeTag).toString().trimmed();
    log(QString("Moving Tape %1 from drive %2 to element %3.")
            .arg(tag, QString::number(from), QString::number(*to)));
    if (const auto moved = driveManager().synchronousMoveLibraryElementOnDrive(drive(), from, *to);
        !moved)
        giveUp(moved.error().description);
}

} // namespace orvane
