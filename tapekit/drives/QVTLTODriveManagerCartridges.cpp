// The manager's SCSI commands: on the cartridge in a drive, and on the library around it.

#include "platform/Log.h"
#include "tapekit/drives/DriveControl.h"
#include "tapekit/drives/QVTLTODriveManager.h"
#include "tapekit/ltfs/LTFSDefaults.h"

#include <QDateTime>

namespace orvane {
namespace {

using State = QVTLTODriveState;

constexpr auto kApplicationVendor = "Varne";

QString robotOf(const QVTLTODrive& drive)
{
    return drive.scsiUID() + kSCSILibraryTapeRobotIdentifier;
}

/// Unless it is mounted, only its next report knows what is in the drive now.
State stateAfterRobotCommand(State previous)
{
    return previous == State::Mounted ? State::Mounted : State::Undetermined;
}

/// Year of the week, month, day, hour on the twelve-hour clock and minute.
QString archiveDateText(const QDateTime& time)
{
    int weekYear = 0;
    time.date().weekNumber(&weekYear);
    return QString::number(weekYear) + time.toString("MMddhhmm AP").left(8);
}

} // namespace

void QVTLTODriveManager::loadDrive(const QVTLTODrivePtr& drive, Completion<> complete)
{
    loadOrUnload(QVTLTODriveCommand::Load, drive, onMain(std::move(complete)));
}

void QVTLTODriveManager::unloadDrive(const QVTLTODrivePtr& drive, Completion<> complete)
{
    loadOrUnload(QVTLTODriveCommand::Unload, drive, onMain(std::move(complete)));
}

Result<void> QVTLTODriveManager::synchronousUnloadDrive(const QVTLTODrivePtr& drive)
{
    return await<void>([&](const Completion<>& complete) {
        loadOrUnload(QVTLTODriveCommand::Unload, drive, complete);
    });
}

void QVTLTODriveManager::loadOrUnload(QVTLTODriveCommand command, const QVTLTODrivePtr& drive,
                                      const Completion<>& complete)
{
    const State active = activeDriveStateForCommand(command);
    const auto previous = m_control->beginCommand(*drive, active);
    if (!previous)
        return complete(failure(previous.error()));

    const bool isLoad = command == QVTLTODriveCommand::Load;
    const auto finish = m_lifetime.guard([=, this](const Result<void>& result) {
        if (result && isLoad)
            drive->setNeedToCheckFreshTape(true);
        m_control->endCommand(*drive, active,
                              result ? finishedDriveStateForCommand(command) : *previous);
        complete(result);
    });
    if (isLoad)
        m_control->controller().loadDeviceWithID(drive->scsiUID(), finish);
    else
        m_control->controller().unloadDeviceWithID(drive->scsiUID(), finish);
}

void QVTLTODriveManager::writeAttribute(const QVTLTODrive& drive, MAMAttributeType type,
                                        const QString& value, Completion<> complete)
{
    if (!m_control->canReach(drive))
        return complete(failure(driveIDError()));
    m_control->controller().updateDeviceWithID(drive.scsiUID(), type, value,
                                               m_lifetime.guard(std::move(complete)));
}

void QVTLTODriveManager::renameDrive(const QVTLTODrivePtr& drive, const QVariantMap& arguments,
                                     Completion<> complete)
{
    const Completion<> answer = onMain(std::move(complete));
    const QString name = arguments[kQVTLTORenameArgumentNameKey].toString();
    if (name.isEmpty() || drive->state() == State::Unformatted)
        return answer(failure(renameDriveError()));
    if (drive->hasVolume())
        return answer(failure(stillMountedError()));

    writeAttribute(*drive, MAMAttributeType::TapeName, name,
                   [=, this, oldName = drive->tapeName(),
                    barcode = drive->barcode()](const Result<void>& written) {
                       if (!written)
                           return answer(written);
                       const auto renamed = m_catalogs.renameCatalogFolder(barcode, oldName, name);
                       if (renamed)
                           sendLogMessage(QString("Renamed %1 (%2)").arg(name, barcode));
                       answer(renamed);
                   });
}

void QVTLTODriveManager::saveOrvaneAsApplicationVendorSynchronously(const QVTLTODrivePtr& drive,
                                                                    Completion<> complete)
{
    const auto restoreCalibration =
        [this, drive, answer = onMain(std::move(complete))](const Result<void>& stamped) {
            if (isClarivoSupportDisabled() || !drive->clarivoCartridgeID())
                return answer(stamped);

            const QString serial = drive->volumeSerialNumber();
            writeAttribute(
                *drive, MAMAttributeType::ClarivoCalibration, serial,
                [=](const Result<void>& restored) {
                    if (restored)
                        sendLogMessage(
                            QString("Wrote Clarivo calibration data from %1.json").arg(serial));
                    answer(stamped ? restored : stamped);
                });
        };
    writeAttribute(*drive, MAMAttributeType::VendorName, kApplicationVendor, restoreCalibration);
}

void QVTLTODriveManager::saveArchiveDateToMAM(const QVTLTODrivePtr& drive, Completion<> complete)
{
    writeAttribute(*drive, MAMAttributeType::ArchiveDate,
                   archiveDateText(QDateTime::currentDateTime()), onMain(std::move(complete)));
}

QVariantMap QVTLTODriveManager::synchronousAnalyzeClarivo(const QVTLTODrivePtr& drive)
{
    if (!drive->clarivoCartridgeID())
        return {};

    const auto scores = await<QVariantMap>([&](Completion<QVariantMap> complete) {
        if (!m_control->canReach(*drive))
            return complete(failure(driveIDError()));
        m_control->controller().performClarivoAnalysisOnDeviceWithID(
            drive->scsiUID(), drive->volumeSerialNumber(), std::move(complete));
    });
    return scores ? *scores
                  : QVariantMap{{kClarivoAnalysisErrorKey, QVariant::fromValue(scores.error())}};
}

void QVTLTODriveManager::fetchLibraryElementListFromDrive(
    const QVTLTODrivePtr& drive, Completion<SCSILibraryElementList> onReceived)
{
    fetchElements(drive, onMain(std::move(onReceived)));
}

Result<SCSILibraryElementList>
QVTLTODriveManager::synchronousFetchLibraryElementListFromDrive(const QVTLTODrivePtr& drive)
{
    return await<SCSILibraryElementList>(
        std::bind_front(&QVTLTODriveManager::fetchElements, this, drive));
}

void QVTLTODriveManager::fetchElements(const QVTLTODrivePtr& drive,
                                       const Completion<SCSILibraryElementList>& complete)
{
    const auto previous = m_control->beginCommand(*drive, State::Busy);
    if (!previous)
        return complete(failure(previous.error()));

    const auto finish = [=, this](const Result<SCSILibraryElementList>& elements) {
        m_control->endCommand(*drive, State::Busy, stateAfterRobotCommand(*previous));
        complete(elements);
    };
    m_control->controller().fetchLibraryElementList(robotOf(*drive), m_lifetime.guard(finish));
}

std::optional<SCSILibraryElement>
QVTLTODriveManager::driveLibraryElementFromArray(const QVTLTODrive& drive,
                                                 const SCSILibraryElementList& elements) const
{
    QStringList serials{drive.deviceSerialNumber(),
                        drive.scsiDeviceInfo().serialNumber.value_or(QString())};
    if (const auto device = m_control->controller().deviceWithSCSIUID(drive.scsiUID()))
        serials << device->serialNumber();
    serials.removeAll(QString());
    return orvane::driveLibraryElementFromArray(elements, serials);
}

void QVTLTODriveManager::moveLibraryElementOnDrive(const QVTLTODrivePtr& drive, int fromAddress,
                                                   int toAddress, Completion<> complete)
{
    moveElement(drive, fromAddress, toAddress, onMain(std::move(complete)));
}

Result<void> QVTLTODriveManager::synchronousMoveLibraryElementOnDrive(const QVTLTODrivePtr& drive,
                                                                      int fromAddress,
                                                                      int toAddress)
{
    return await<void>(
        std::bind_front(&QVTLTODriveManager::moveElement, this, drive, fromAddress, toAddress));
}

void QVTLTODriveManager::moveElement(const QVTLTODrivePtr& drive, int from, int to,
                                     const Completion<>& complete)
{
    const auto previous = m_control->beginCommand(*drive, State::Busy);
    if (!previous)
        return complete(failure(previous.error()));

    const auto finish = [=, this](const Result<void>& result) {
        if (result)
            drive->setNeedToCheckFreshTape(true);
        m_control->endCommand(*drive, State::Busy, stateAfterRobotCommand(*previous));
        complete(result);
    };
    const auto move = [=, this] {
        m_control->controller().moveLibraryElement(robotOf(*drive), from, to,
                                                   m_lifetime.guard(finish));
    };
    if (!drive->hasVolume())
        return move();

    // The robot may shuffle the slots beside a mounted tape, and only it knows which address is
    // ours. Where that cannot be told, no drive gives up its cartridge.
    const auto moveUnlessFromDrive = [=, this](const Result<SCSILibraryElementList>& elements) {
        if (!elements)
            return finish(failure(elements.error()));
        const auto ours = driveLibraryElementFromArray(*drive, *elements);
        const auto index = indexOfLibraryElementWithAddress(from, *elements);
        const bool isFromDrive =
            index && isDriveLibraryElement((*elements)[*index])
            && (!ours || ours->value(kSCSILibraryElementAddress).toInt() == from);
        if (isFromDrive)
            return finish(failure(stillMountedError()));
        move();
    };
    m_control->controller().fetchLibraryElementList(robotOf(*drive),
                                                    m_lifetime.guard(moveUnlessFromDrive));
}

} // namespace orvane
