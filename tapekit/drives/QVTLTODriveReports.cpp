// How the drive turns the reports of its device and its robot into its state and tape properties.

#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/UserDefaults.h"
#include "tapekit/drives/QVTLTODrive.h"
#include "tapekit/ltfs/LTFSDefaults.h"
#include "tapekit/scsi/PollReport.h"
#include "tapekit/scsi/SCSILibClarivoCalibration.h"

namespace orvane {
namespace {

QString textIn(const std::optional<QString>& text)
{
    return text.value_or(QString());
}

bool isFromRobot(const DeviceReport& report)
{
    return report.lun == kSCSIRobotLUN;
}

SCSIDeviceState deviceStateIn(const DeviceReport& report)
{
    if (isBecomingReady(report))
        return SCSIDeviceState::NotReady;
    return report.deviceState.value_or(SCSIDeviceState::NoState);
}

bool showsTape(const DeviceReport& report)
{
    const SCSIDeviceState state = deviceStateIn(report);
    return state == SCSIDeviceState::Loaded || state == SCSIDeviceState::Unformatted;
}

bool showsEjection(const DeviceReport& report)
{
    const SCSIDeviceState state = deviceStateIn(report);
    return state == SCSIDeviceState::NoTape || state == SCSIDeviceState::Unloaded;
}

bool isTapeUsable(const DeviceReport& report, int driveGeneration)
{
    const QString personality = textIn(report.volumePersonality);
    if (report.senseError || personality.isEmpty())
        return false;

    auto tapeGeneration = integerValue(personality.right(1));
    // The tenth generation is the first that does not fit the last character.
    if (tapeGeneration == 0)
        tapeGeneration = integerValue(personality.right(2));
    sendLogMessage(QString("Volume Generation %1").arg(tapeGeneration));
    sendLogMessage(QString("Drive Generation %1").arg(driveGeneration));
    return driveGeneration > 0
           && (tapeGeneration == driveGeneration || tapeGeneration == driveGeneration - 1);
}

QString orNone(const QString& text)
{
    return text.isEmpty() ? "None" : text;
}

} // namespace

void QVTLTODrive::updateSCSIDeviceInfo(const DeviceReport& report)
{
    const auto locked = lock();
    updateSCSISenseErrorsWithInfo(report);
    if (isFromRobot(report))
        return applyRobotReport(report);
    if (m_stateFollowsReport && report == m_scsiDeviceInfo)
        return;

    m_scsiDeviceInfo = report;
    updateTapeName(textIn(report.tapeName), textIn(report.tapeBarcode));
    if (showsEjection(report))
        forgetCartridge();
    applyReportedState(report);

    if (const std::optional<bool> compression = report.compressionEnabled) {
        change(m_compressionEnabled, *compression, &QVTLTODrive::tapePropertiesChanged);
        sendLogMessage(m_compressionEnabled ? "LTO Compression enabled"
                                            : "LTO Compression disabled");
    }
    if (!isClarivoSupportDisabled())
        detectClarivo(report);
}

void QVTLTODrive::applyRobotReport(const DeviceReport& report)
{
    if (change(m_isInLibrary, true, &QVTLTODrive::isInLibraryChanged)) {
        sendLogMessage("Found Tape Library containing Drive " + scsiUID());
        m_needToCheckFreshTape = true; // Only now can the label of a loaded tape be read.
    }

    const bool busy = isBecomingReady(report);
    if (!busy && report.testUnitReadySenseError)
        return;
    if (!change(m_libraryRobotBusy, busy, &QVTLTODrive::libraryRobotBusyChanged, busy))
        return;

    if (shouldPollSCSIDevice() && !isTaken()) {
        updateState(busy ? State::Busy : State::Undetermined);
        // Only news from the drive ends Busy early, but afterwards its old report counts again.
        m_stateFollowsReport = busy;
    }
    if (!busy)
        changeActiveStateTo(!isIdleState(m_state));
}

void QVTLTODrive::applyReportedState(const DeviceReport& report)
{
    const SCSIDeviceState deviceState = deviceStateIn(report);
    if (shouldUpdateDriveStateFromSCSIDeviceState(deviceState)) {
        State state = driveStateFromSCSIDeviceState(deviceState);
        if (deviceState == SCSIDeviceState::Unformatted) {
            m_willIgnoreTapeUnformattedState = mountWithoutMAMAttributes();
            state = m_willIgnoreTapeUnformattedState ? State::NotMounted : state;
        }
        updateState(state);
    }
    m_stateFollowsReport = true;
}

bool QVTLTODrive::shouldUpdateDriveStateFromSCSIDeviceState(SCSIDeviceState deviceState) const
{
    const auto locked = lock();
    if (!shouldPollSCSIDevice() || isTaken())
        return false;

    switch (deviceState) {
    case SCSIDeviceState::Unknown:
    case SCSIDeviceState::NoTape:
    case SCSIDeviceState::Unloaded: return m_state != State::NotLoaded;
    case SCSIDeviceState::Unformatted: return m_state != State::Unformatted;
    case SCSIDeviceState::Loaded:
    case SCSIDeviceState::NotReady: return m_state < State::NotMounted;
    default: return false;
    }
}

QVTLTODriveState QVTLTODrive::driveStateFromSCSIDeviceState(SCSIDeviceState deviceState)
{
    switch (deviceState) {
    case SCSIDeviceState::NoState:
    case SCSIDeviceState::Unknown:
    case SCSIDeviceState::Rewinding: return State::Undetermined;
    case SCSIDeviceState::Unformatted: return State::Unformatted;
    case SCSIDeviceState::Loaded: return State::NotMounted;
    case SCSIDeviceState::NotReady: return State::Busy;
    default: return State::NotLoaded;
    }
}

bool QVTLTODrive::checkFreshTape(const DeviceReport& report)
{
    if (isFromRobot(report))
        return false;

    const auto locked = lock();
    const bool wasAsked = m_needToCheckFreshTape.exchange(false);
    if (!showsTape(report))
        return false;

    const QString serial = textIn(report.volumeSerialNumber);
    const bool isOtherCartridge = !serial.isEmpty() && serial != m_volumeSerialNumber;
    if (isOtherCartridge)
        forgetCartridge();
    else if (!wasAsked)
        return false;

    updateSCSIDeviceVolumeAttributes(report);
    determineTapeFormatCompabilityWithInfo(report);
    m_stateFollowsReport = false;
    return true;
}

void QVTLTODrive::updateSCSIDeviceVolumeAttributes(const DeviceReport& report)
{
    if (const QString serial = textIn(report.volumeSerialNumber); !serial.isEmpty())
        change(m_volumeSerialNumber, serial, &QVTLTODrive::tapePropertiesChanged);
    change(m_writeProtect, isWriteProtectWith(report), &QVTLTODrive::tapePropertiesChanged);
}

bool QVTLTODrive::isWriteProtectWith(const DeviceReport& report)
{
    // Only the drive's own bytes tell: text, and the 0 of a report without a formatted tape, do
    // not.
    const QByteArray* bytes =
        report.writeProtect ? std::get_if<QByteArray>(&*report.writeProtect) : nullptr;
    if (!bytes)
        return false;
    const QByteArray flag = bytes->left(2);
    return flag.count('\0') < flag.size();
}

void QVTLTODrive::determineTapeFormatCompabilityWithInfo(const DeviceReport& report)
{
    const bool isChecked =
        UserDefaults::standard().boolForKey(kQVTLTODefaultsTapeCompatibilityCheck);
    const bool isUsable = !isChecked || isTapeUsable(report, generation());
    change(m_tapeFormatCompatibility,
           isUsable ? TapeFormatCompatibility::Compatible : TapeFormatCompatibility::Incompatible,
           &QVTLTODrive::tapePropertiesChanged);
}

void QVTLTODrive::updateSCSISenseErrorsWithInfo(const DeviceReport& report)
{
    if (report.taskError)
        sendLogMessage(
            QString("SCSI Task  (%1) Error: %2").arg(name(), report.taskError->toString()));
    if (isFromRobot(report))
        return;

    const QString logSense = textIn(report.senseError);
    if (!logSense.isEmpty() || !m_scsiLogSenseError.isEmpty()) {
        if (!isThereReportableErrorInInfo(report) || logSense == m_scsiLogSenseError)
            return;
        m_scsiLogSenseError = logSense;
        sendLogMessage(QString("SCSI Log Sense (%1) Error: %2").arg(name(), orNone(logSense)));
    }

    const QString unitSense = textIn(report.testUnitReadySenseError);
    if (std::exchange(m_scsiTestUnitReadySenseError, unitSense) != unitSense)
        sendLogMessage(QString("SCSI TUR Sense (%1) Error: %2").arg(name(), orNone(unitSense)));
}

bool QVTLTODrive::isThereReportableErrorInInfo(const DeviceReport& report) const
{
    const QString sense = textIn(report.senseError);
    if (sense.contains("AUXILIARY MEMORY NOT ACCESSIBLE"))
        return m_state == State::NotMounted;
    return !sense.contains("MEDIUM NOT PRESENT") || containsTape();
}

void QVTLTODrive::detectClarivo(const DeviceReport& report)
{
    if (m_clarivoCartridgeID || m_volumeSerialNumber.isEmpty()
        || !report.attribute(kClarivoFirstAttribute))
        return;
    // A calibration saved under another cartridge's serial would be written back to that one.
    if (const QString serial = textIn(report.volumeSerialNumber);
        !serial.isEmpty() && serial != m_volumeSerialNumber)
        return;

    SCSILibClarivoCalibration calibration;
    calibration.packUpPropertiesFromRawCData(unpackClarivoBlocks(report));
    change(m_clarivoCartridgeID, calibration.cartridgeID(), &QVTLTODrive::tapePropertiesChanged);
    sendLogMessage(QString("Clarivo Cartridge Detected, (%1:%2)")
                       .arg(m_volumeSerialNumber, *m_clarivoCartridgeID));
    calibration.writeToJSONWithSerialNumber(m_volumeSerialNumber);
}

} // namespace orvane
