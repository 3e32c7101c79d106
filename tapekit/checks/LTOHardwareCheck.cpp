#include "tapekit/checks/LTOHardwareCheck.h"

#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "tapekit/checks/AdviceTexts.h"
#include "tapekit/checks/DriverManager.h"
#include "tapekit/checks/TextHelpers.h"
#include "tapekit/drives/QVTLTODriveManager.h"

namespace orvane {
namespace {

using enum HardwareCheckError;

bool isFirmwareCheckEnabled()
{
    const QString setting = UserDefaults::standard().stringForKey("FirmwareCheckEnabled");
    return setting != "false" && setting != "0";
}

void logDrive(const HardwareInfo& drive)
{
    const auto name = [](const auto& vendor) { return vendor ? nameOf(*vendor) : "nil"; };
    sendLogMessage("Preflight Checks: Drive-manager detected drive");
    sendLogMessage("Preflight Checks: VendorName: " + name(drive.hardwareVendor) + ',');
    sendLogMessage("Preflight Checks: ProductName: " + drive.productName.value_or("nil"));
    sendLogMessage("Preflight Checks: SCSIVendorName: " + name(drive.scsiVendor));
    sendLogMessage("Preflight Checks: LTO Gen: "
                   + QString::number(drive.ltoGeneration.value_or(0)));
    sendLogMessage("Preflight Checks: Firmware: " + drive.productRevision.value_or("unknown"));
}

HardwareResult nothingFound()
{
    return {.text = errorDescription(notFound), .error = notFound};
}

QString foundText(const QString& vendor)
{
    return localized("%1 found,").arg(vendor);
}

DownloadInfo approvalRemedy(const QString& enclosureId = {})
{
    return {localized("Allow driver in System Settings"),
            [enclosureId] { DriverManager::openSecuritySettingsAndReadMe(enclosureId); }};
}

} // namespace

QString errorDescription(HardwareCheckError error)
{
    switch (error) {
    case notFound: return localized("No LTO found");
    case noDriveWithLoadedHostBusAdapter: return localized("No drive found, HBA is present");
    case thunderboltOnlyDetected: return localized("Only thunderbolt devices detected");
    case serialNeeded: return localized("Serial number input needed");
    case incompatibleSasCard: return localized("HBA incompatible with LTFS");
    case driveNotAccessible: return localized("No access to the drive");
    case driverNotLoaded: return localized("Driver not loaded");
    }
    return {};
}

LTOHardwareCheck::LTOHardwareCheck(bool shouldLogToConsole, const QVTLTODriveManager& driveManager,
                                   LTOFirmwareCheck firmwareCheck, const SystemFactsPtr& facts)
    : m_shouldLogToConsole(shouldLogToConsole)
    , m_driveManager(driveManager)
    , m_facts(facts)
    , m_thunderboltCheck(facts)
    , m_hostbusAdapterCheck(facts)
    , m_firmwareCheck(std::move(firmwareCheck))
{}

void LTOHardwareCheck::performHardwareCheck(const Versions& versions,
                                            const Handler& onCompletion) const
{
    HardwareList drives;
    QStringList nodes;
    for (const QVTLTODrivePtr& drive : m_driveManager.drives()) {
        drives.push_back(HardwareInfo::ofDrive(*drive));
        nodes << drive->deviceName();
    }

    runInBackground([=, *this] {
        if (drives.empty())
            return onCompletion(explainMissingDrive(versions));
        m_serialHandler.clearSerialFromCache();
        sendLogMessage("Preflight Checks: Detected LTO count: " + QString::number(drives.size()));
        if (const auto denied = findDeniedNode(nodes, drives))
            return onCompletion(*denied);
        walkDrives(drives, versions, onCompletion);
    });
}

std::optional<HardwareResult> LTOHardwareCheck::findDeniedNode(const QStringList& nodes,
                                                               const HardwareList& drives) const
{
    for (const QString& node : nodes) {
        if (m_facts->canUseNode(node))
            continue;
        const QString name = "/dev/" + node.section('/', -1);
        log("Preflight Checks: No access to " + node);
        return HardwareResult{localized("No access to %1,").arg(name), drives,
                              adviceRemedy(localized("allow access"), advice::joinTapeGroup(name)),
                              driveNotAccessible};
    }
    return std::nullopt;
}

void LTOHardwareCheck::walkDrives(const HardwareList& drives, const Versions& versions,
                                  const Handler& report) const
{
    HardwareList seen;
    for (const HardwareInfo& drive : drives) {
        logDrive(drive);
        seen.push_back(drive);
        const HardwareResult result = examineLastDrive(seen, versions);
        report(result);
        if (result.error || result.remedy || !isFirmwareCheckEnabled())
            return;
    }
}

HardwareResult LTOHardwareCheck::examineLastDrive(const HardwareList& drives,
                                                  const Versions& versions) const
{
    const auto adapter = m_hostbusAdapterCheck.sasProfileSummary();
    log("Preflight Checks: HBA Vendor: " + adapter["HBA Vendor"]);
    log("Preflight Checks: HBA Product: " + adapter["HBA Product"]);

    HardwareResult result{"LTO hardware detected", drives};
    if (m_hostbusAdapterCheck.hasIncompatibleSASAdapter()) {
        result.error = incompatibleSasCard;
        return result;
    }
    result.remedy = m_hostbusAdapterCheck.attoDriverUpdate(versions);
    if (!result.remedy)
        result.remedy = m_hostbusAdapterCheck.arecaDriverUpdate(versions);
    if (!result.remedy && isFirmwareCheckEnabled())
        result.remedy = m_firmwareCheck.firmwareUpdate(drives.back());
    return result;
}

HardwareResult LTOHardwareCheck::explainMissingDrive(const Versions& versions) const
{
    log("Preflight Checks: No LTO found, checking for loaded HBA");
    // The manager lists drives only once it has dealt with the volumes that an earlier run left.
    if (m_facts->hasVisibleDrive())
        return nothingFound();

    const QString loadDriver = localized("load driver");
    if (m_facts->hasHiddenDrive())
        return {localized("SCSI generic driver not loaded,"),
                {},
                adviceRemedy(loadDriver, advice::loadGenericDriver()),
                driverNotLoaded};

    // A server often has a second adapter, which works, for its disks.
    const auto unbound = m_hostbusAdapterCheck.adapterWithoutDriver();
    if (const auto driveIsOff = examineAdapters(versions); driveIsOff && !unbound)
        return *driveIsOff;
    if (const auto waiting = m_thunderboltCheck.enclosureAwaitingApproval())
        return {foundText(waiting->vendorName),
                {},
                approvalRemedy(waiting->uniqueId),
                thunderboltOnlyDetected};
    if (!unbound)
        return examineEnclosures();

    const Advice advice =
        advice::loadAdapterDriver(unbound->vendor + ' ' + unbound->product, unbound->modalias);
    return {
        localized("HBA driver not loaded,"), {}, adviceRemedy(loadDriver, advice), driverNotLoaded};
}

std::optional<HardwareResult> LTOHardwareCheck::examineAdapters(const Versions& versions) const
{
    const auto adapters = m_hostbusAdapterCheck.scanLoadedAdapters(versions);
    log("Preflight Checks: Loaded hostbusAdapters: " + QString::number(adapters.size()));
    if (adapters.empty())
        return std::nullopt;

    for (const HostbusAdapterInfo& adapter : adapters)
        log("Loaded HostbusAdapter: " + adapter.presentHostbusAdapterName);
    return HardwareResult{.text = m_thunderboltCheck.isTarnbyDeviceConnected()
                                      ? localized("Check power button on back panel")
                                      : localized("Turn on LTO drive"),
                          .error = noDriveWithLoadedHostBusAdapter};
}

HardwareResult LTOHardwareCheck::examineEnclosures() const
{
    const auto vendors = m_thunderboltCheck.presentVendors();
    if (vendors.empty()) {
        log("Preflight Checks: No Thunderbolt vendors detected");
        return nothingFound();
    }
    if (std::ranges::count(vendors, ThunderboltVendor::fenmark) == 0) {
        log("Preflight Checks: No actionable Thunderbolt vendors detected");
        return nothingFound();
    }
    for (const ThunderboltVendor vendor : vendors)
        log("Preflight Checks: Detected Thunderbolt vendor: " + prettyVendorName(vendor));
    return examineSerial(*m_thunderboltCheck.hardwareInfo(ThunderboltVendor::fenmark));
}

HardwareResult LTOHardwareCheck::examineSerial(const HardwareInfo& enclosure) const
{
    const QString found = foundText(prettyVendorName(*enclosure.thunderboltVendor));
    const HardwareResult askForSerial{found, {enclosure}, {}, serialNeeded};
    const auto serial = m_serialHandler.requestSerialFromCache();
    if (!m_hostbusAdapterCheck.isAnyAdapterDriverInstalled() || !serial)
        return askForSerial;
    log("Preflight Checks: Cached serial number: " + QString::number(*serial));

    const auto vendor = m_serialHandler.requestThunderboltVendorFromCache();
    if (!vendor)
        return askForSerial;
    log("Preflight Checks: Cached thunderbolt vendor: " + prettyVendorName(*vendor));

    if (const auto remedy = missingDriverRemedy(*vendor, *serial))
        return {found, {}, remedy, thunderboltOnlyDetected};
    return {{}, {}, approvalRemedy(), thunderboltOnlyDetected};
}

std::optional<DownloadInfo> LTOHardwareCheck::missingDriverRemedy(ThunderboltVendor vendor,
                                                                  qint64 serial) const
{
    const auto enclosure = m_thunderboltCheck.hardwareInfo(vendor);
    if (!enclosure)
        return DownloadInfo{localized("contact us"), DriverManager::contactVarne};

    const DriverManager drivers(m_facts);
    const QString download = localized("download correct driver");
    if (vendor == ThunderboltVendor::fenmark) {
        if (m_hostbusAdapterCheck.isFenmarkDriverInstalled(QString::number(serial)))
            return std::nullopt;
        return DownloadInfo{download,
                            drivers.downloadActionForFenmarkDevice(QString::number(serial))};
    }

    const QString& deviceName = *enclosure->thunderboltDeviceName;
    if (m_hostbusAdapterCheck.isTarnbyDriverInstalled(deviceName, serial))
        return std::nullopt;
    if (const auto action = drivers.downloadActionForTarnbyDevice(deviceName, serial))
        return DownloadInfo{download, action};
    return DownloadInfo{localized("contact Tarnby"), [vendor] { DriverManager::contact(vendor); }};
}

void LTOHardwareCheck::log(const QString& line) const
{
    if (m_shouldLogToConsole)
        sendLogMessage(line);
}

} // namespace orvane
