#include "tests/support/drives/DriveRig.h"

namespace orvane::test {
namespace {

using State = QVTLTODriveState;

constexpr double kClockRate = 10;

void require(const Result<void>& result)
{
    if (!result)
        throw std::runtime_error(result.error().toString().toStdString());
}

void waitForDriveTo(const QVTLTODrivePtr& drive, const QString& what,
                    const std::function<bool()>& condition)
{
    if (waitUntil(condition))
        return;
    throw std::runtime_error(QString("the drive is %1 and did not %2")
                                 .arg(stringForDriveState(drive->state()), what)
                                 .toStdString());
}

} // namespace

QVTLTODrivePtr waitForDrive(const QVTLTODriveManager& manager, const SimulatedLibrary& library,
                            int number)
{
    const sim::DriveStatus status = library.drive(number);
    QVTLTODrivePtr found;
    const bool isListed = waitUntil([&] {
        for (const QVTLTODrivePtr& drive : manager.drives()) {
            if (drive->deviceSerialNumber() == status.serial && drive->deviceName() == status.node)
                found = drive;
        }
        return found != nullptr;
    });
    if (!isListed)
        throw std::runtime_error("the drive was never listed");
    return found;
}

void waitForState(const QVTLTODrivePtr& drive, QVTLTODriveState state)
{
    waitForDriveTo(drive, "become " + stringForDriveState(state),
                   [&] { return drive->state() == state; });
}

DriveRig::DriveRig(const sim::LibraryDescription& description,
                   const std::function<void(QVTLTODriveManager&)>& configure)
    : library(description)
{
    Clock::setRate(kClockRate);
    if (configure)
        configure(manager);
    manager.startMonitoring();
}

DriveRig::~DriveRig()
{
    Clock::setRate(1);
}

QVTLTODrivePtr DriveRig::drive(int number)
{
    const QVTLTODrivePtr drive = waitForDrive(manager, library, number);
    waitForDriveTo(drive, "report its cartridge", [&] {
        const sim::DriveStatus status = library.drive(number);
        if (drive->isInLibrary() == status.changerNode.isEmpty())
            return false;
        if (drive->state() == State::NotLoaded)
            return status.barcode.isEmpty();
        return drive->containsTape() && drive->canPerformSCSICommand() && !status.barcode.isEmpty()
               && drive->volumeSerialNumber() == library.cartridge(status.barcode).serial;
    });
    return drive;
}

QVTLTODrivePtr DriveRig::mountedDrive(int number)
{
    const QVTLTODrivePtr found = drive(number);
    if (found->state() == State::Unformatted)
        require(format(found, "Tape", library.drive(number).barcode));
    if (!found->isMounted())
        require(mount(found));
    return found;
}

Result<void> DriveRig::format(const QVTLTODrivePtr& drive, const QString& name,
                              const QString& barcode)
{
    const QString serial = barcode.left(kQVTLTOLTFSArgumentTapeBarcodeLength);
    const QVariantMap arguments{{kQVTLTOLTFSArgumentTapeNameKey, name},
                                {kQVTLTOLTFSArgumentTapeBarcodeKey, serial}};
    const auto formatted = awaitResult<void>([&](Completion<> done) {
        manager.formatDrive(drive, arguments, keepOutput(), std::move(done));
    });
    if (!formatted)
        return formatted;

    drive->updateTapeName(name, serial);
    return awaitResult<void>([&](Completion<> done) {
        manager.saveOrvaneAsApplicationVendorSynchronously(drive, std::move(done));
    });
}

Result<void> DriveRig::mount(const QVTLTODrivePtr& drive, const QVariantMap& arguments)
{
    const auto mounted = awaitResult<void>([&](Completion<> done) {
        manager.mountDrive(drive, arguments, keepOutput(), std::move(done));
    });
    if (mounted)
        waitForState(drive, State::Mounted);
    return mounted;
}

Result<void> DriveRig::unmount(const QVTLTODrivePtr& drive)
{
    return awaitResult<void>(
        [&](Completion<> done) { manager.unmountDrive(drive, std::move(done)); });
}

Result<void> DriveRig::repair(const QVTLTODrivePtr& drive)
{
    return awaitResult<void>([&](Completion<> done) {
        manager.fullRecoverDrive(drive, {}, keepOutput(), std::move(done));
    });
}

Result<void> DriveRig::load(const QVTLTODrivePtr& drive)
{
    return awaitResult<void>([&](Completion<> done) { manager.loadDrive(drive, std::move(done)); });
}

Result<void> DriveRig::unload(const QVTLTODrivePtr& drive)
{
    return awaitResult<void>(
        [&](Completion<> done) { manager.unloadDrive(drive, std::move(done)); });
}

Result<void> DriveRig::move(const QVTLTODrivePtr& drive, sim::Place from, sim::Place to)
{
    return awaitResult<void>([&](Completion<> done) {
        manager.moveLibraryElementOnDrive(drive, library.elementAddress(from),
                                          library.elementAddress(to), std::move(done));
    });
}

std::vector<int> DriveRig::printedErrorCodes() const
{
    std::vector<int> codes;
    for (const QVTLTOCommandOutputLine& line : m_output) {
        if (const auto error = errorFromLine(line, {}))
            codes.push_back(error->code);
    }
    return codes;
}

QVTLTODriveManager::OutputBlock DriveRig::keepOutput()
{
    return [this](const QVTLTOCommandOutputLine& line) { m_output.push_back(line); };
}

} // namespace orvane::test
