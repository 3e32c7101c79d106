#include "app/preflight/PrerequisiteChecksViewModel.h"

#include "app/preflight/PreflightAlerts.h"
#include "platform/Desktop.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "tapekit/checks/DriverManager.h"
#include "tapekit/checks/TextHelpers.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {
namespace {

/// FUSE should not be replaced under the volumes that it serves.
DownloadInfo ejectFirstRemedy(const FuseCheck& check, const DownloadInfo& remedy)
{
    const auto ejectThenAct = [=] {
        check.ejectFuseMountsWarning(check.macFuseMounts(), remedy.action);
    };
    return {remedy.message, [ejectThenAct] { runInBackground(ejectThenAct); }};
}

RowResult fuseRow(const FuseCheck& check, const Versions& versions)
{
    FuseResult result = check.performFUSECheck(versions);
    const bool isOutdated = result.error == FuseError::versionNotValid
                            || result.error == FuseError::criticalUpdateNeeded;
    if (isOutdated && result.remedy && !check.macFuseMounts().empty())
        result.remedy = ejectFirstRemedy(check, *result.remedy);
    return rowFor(result);
}

RowResult contactRow(const QString& whom)
{
    return {CheckState::failed, {}, DownloadInfo{localized("contact %1").arg(whom), [] {
                                                     DriverManager::contact(
                                                         ThunderboltVendor::tarnby);
                                                 }}};
}

} // namespace

PrerequisiteChecksViewModel::PrerequisiteChecksViewModel(QVTLTODriveManager& driveManager,
                                                         QWidget* alertWindow,
                                                         const SystemFactsPtr& facts)
    : m_driveManager(driveManager)
    , m_alertWindow(alertWindow)
    , m_facts(facts)
    , m_hardwareCheck(true, driveManager, LTOFirmwareCheck(desktop::openUrl), facts)
    , m_fuseCheck(facts)
    , m_ltfsCheck(facts)
{
    const auto announce = [self = QPointer(this)](const auto&) {
        if (self)
            emit self->drivesChanged();
    };
    m_driveAddedBlockID = driveManager.addDriveAddedBlock(announce);
    m_driveRemovedBlockID = driveManager.addDriveRemovedBlock(announce);

    // Started first, so that those already there do not count as a change.
    if (const auto started = m_enclosureWatcher.start(); !started)
        systemLog("PrerequisiteChecksViewModel can't watch for enclosures: "
                  + started.error().toString());
    connect(&m_enclosureWatcher, &DeviceWatcher::enclosureAdded, this,
            &PrerequisiteChecksViewModel::drivesChanged);
    connect(&m_enclosureWatcher, &DeviceWatcher::enclosureRemoved, this,
            &PrerequisiteChecksViewModel::drivesChanged);

    m_adviceObserver = NotificationCenter::defaultCenter().observe(
        kQVLNotificationCheckAdvice,
        [this](const Advice& advice) { showAdvice(m_alertWindow, advice); });
}

PrerequisiteChecksViewModel::~PrerequisiteChecksViewModel()
{
    m_driveManager.removeDriveAddedBlock(m_driveAddedBlockID);
    m_driveManager.removeDriveRemovedBlock(m_driveRemovedBlockID);
}

template <typename Function>
auto PrerequisiteChecksViewModel::whileCurrent(const int& counter, Function function)
{
    return bindToMain(this, [&counter, number = counter, function](const auto& result) {
        if (counter == number)
            function(result);
    });
}

void PrerequisiteChecksViewModel::runChecks(const Versions& versions)
{
    abandonRun();
    m_versions = versions;
    expireLTFSBanners();
    emit checkStarted(Check::hardware);
    m_hardwareCheck.performHardwareCheck(versions,
                                         whileCurrent(m_run, [this](const HardwareResult& result) {
                                             handleHardwareResult(result);
                                         }));
}

void PrerequisiteChecksViewModel::abandonRun()
{
    ++m_run;
    ++m_chain;
    m_states.clear();
}

std::optional<CheckState> PrerequisiteChecksViewModel::state(Check check) const
{
    const auto found = m_states.find(check);
    return found == m_states.end() ? std::nullopt : std::optional(found->second);
}

void PrerequisiteChecksViewModel::handleHardwareResult(const HardwareResult& result)
{
    if (result.error != HardwareCheckError::serialNeeded)
        return continueAfterHardware(rowFor(result), result.hardware);

    const DownloadInfo askForSerial{
        localized("download correct driver"),
        [this, hardware = result.hardware] { presentSerialAlert(hardware); }};
    continueAfterHardware({CheckState::failed, result.text, askForSerial}, {});
}

void PrerequisiteChecksViewModel::continueAfterHardware(const RowResult& row,
                                                        const HardwareList& hardware)
{
    ++m_chain;
    record(Check::hardware, row);
    emit checkStarted(Check::fuse);
    const auto handleFuseResult = whileCurrent(
        m_chain, [this, hardware](const RowResult& fuse) { continueAfterFuse(fuse, hardware); });
    runInBackground([handleFuseResult, check = m_fuseCheck, versions = m_versions] {
        handleFuseResult(fuseRow(check, versions));
    });
}

void PrerequisiteChecksViewModel::continueAfterFuse(const RowResult& row,
                                                    const HardwareList& hardware)
{
    record(Check::fuse, row);
    emit checkStarted(Check::ltfs);
    const auto handleLtfsResult = whileCurrent(
        m_chain, [this](const LTFSResult& result) { continueAfterLtfs(rowFor(result)); });
    runInBackground([handleLtfsResult, hardware, check = m_ltfsCheck, versions = m_versions] {
        handleLtfsResult(check.performLTFSCheck(versions, hardware));
    });
}

void PrerequisiteChecksViewModel::continueAfterLtfs(const RowResult& row)
{
    record(Check::ltfs, row);
    emit resultsReady();
}

void PrerequisiteChecksViewModel::record(Check check, const RowResult& row)
{
    m_states[check] = row.state;
    emit checkEnded(check, row);
}

void PrerequisiteChecksViewModel::presentSerialAlert(const HardwareList& hardware)
{
    const auto showResult = whileCurrent(
        m_run, [this, hardware](const RowResult& row) { handleSerialResult(row, hardware); });
    showSerialAlert(m_alertWindow, SerialVendor::of(hardware),
                    bindToMain(this, [=, this](const QString& serial) {
                        showResult(handleSerialAlertResponse(hardware, serial));
                    }));
}

RowResult PrerequisiteChecksViewModel::handleSerialAlertResponse(const HardwareList& hardware,
                                                                 const QString& serial) const
{
    const auto [vendor, displayName] = SerialVendor::of(hardware);
    m_hardwareCheck.serialHandler().storeSerial(integerValue(serial));
    m_hardwareCheck.serialHandler().storeThunderboltVendor(vendor);
    if (serial.isEmpty())
        return {CheckState::failed, "No matching driver found"};
    if (hardware.empty() || !hardware.front().thunderboltDeviceName)
        return {CheckState::failed, "Run the checks again to input serial"};

    const HardwareInfo& first = hardware.front();
    const DriverManager drivers(m_facts);
    const auto download = vendor == ThunderboltVendor::tarnby
                              ? drivers.downloadActionForTarnbyDevice(*first.thunderboltDeviceName,
                                                                      integerValue(serial))
                              : drivers.downloadActionForFenmarkDevice(serial);
    if (!download)
        return contactRow(displayName);

    download();
    const QString text =
        first.hardwareVendor ? nameOf(*first.hardwareVendor).toLower() + " found," : QString();
    return {CheckState::failed, text, DownloadInfo{localized("Open installer"), download}};
}

void PrerequisiteChecksViewModel::handleSerialResult(const RowResult& row,
                                                     const HardwareList& hardware)
{
    if (row.remedy)
        return continueAfterHardware(row, {});

    sendLogMessage("Preflight Checks: " + row.text);
    const HardwareInfo first = hardware.empty() ? HardwareInfo() : hardware.front();
    if (first.thunderboltVendor == ThunderboltVendor::tarnby)
        continueAfterHardware(contactRow(prettyVendorName(ThunderboltVendor::tarnby)), {});
    else if (first.thunderboltVendor == ThunderboltVendor::fenmark)
        continueAfterHardware({CheckState::failed,
                               {},
                               DownloadInfo{localized("contact us"), DriverManager::contactVarne}},
                              {});
}

} // namespace orvane
