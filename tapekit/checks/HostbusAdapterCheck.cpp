#include "tapekit/checks/HostbusAdapterCheck.h"

#include "tapekit/checks/AdviceTexts.h"
#include "tapekit/checks/DriverManager.h"
#include "tapekit/checks/TextHelpers.h"

namespace orvane {
namespace {

struct IncompatibleSASAdapter {
    const char* vendor;
    const char* product;
    const char* revision;
};

constexpr IncompatibleSASAdapter incompatibleSASAdapters[] = {
    {"Areca Technology Corporation", "ARC1320", "version 2.0.7"},
};

AdapterDriver driverFor(const HostbusAdapter& adapter)
{
    if (vendorOf(adapter) == HostbusAdapterVendor::atto)
        return std::get<Atto>(adapter) == Atto::v2 ? AdapterDriver::attoV2 : AdapterDriver::attoGT;
    return isAreca1886(std::get<Areca>(adapter)) ? AdapterDriver::areca1886 : AdapterDriver::areca;
}

DownloadInfo updateRemedy(const HostbusAdapter& adapter,
                          const QString& message = localized("update available"))
{
    return DriverManager::downloadRemedy(message, adapter, advice::installAdapterDriver(adapter));
}

} // namespace

HostbusAdapterCheck::HostbusAdapterCheck(SystemFactsPtr facts)
    : m_facts(std::move(facts))
{}

bool HostbusAdapterCheck::isAnyAdapterDriverInstalled() const
{
    return std::ranges::any_of(kAllHostbusAdapters, [this](const HostbusAdapter& adapter) {
        return isInstalled(adapter);
    });
}

bool HostbusAdapterCheck::isTarnbyDriverInstalled(const QString& deviceName, qint64 serial) const
{
    return isInstalled(DriverManager(m_facts).hostBusAdapterForTarnbySerial(deviceName, serial));
}

bool HostbusAdapterCheck::isFenmarkDriverInstalled(const QString& serial) const
{
    return isInstalled(DriverManager(m_facts).hostBusAdapterForFenmarkSerial(serial));
}

std::optional<Version> HostbusAdapterCheck::installedAttoDriverVersion(Atto driver) const
{
    return installedVersion(driver);
}

std::optional<Version> HostbusAdapterCheck::installedArecaDriverVersion(Areca driver) const
{
    return installedVersion(driver);
}

bool HostbusAdapterCheck::isAttoDriverUpToDate(Atto driver, const Versions& versions) const
{
    const auto installed = installedAttoDriverVersion(driver);
    return installed && *installed >= versions.latestHba(driver);
}

bool HostbusAdapterCheck::isArecaDriverUpToDate(Areca driver, const Versions& versions) const
{
    const auto installed = installedArecaDriverVersion(driver);
    const Areca forThisComputer = arecaDriver(isAreca1886(driver), m_facts->isArm());
    return installed && *installed >= versions.latestArecaHba(forThisComputer);
}

std::optional<DownloadInfo> HostbusAdapterCheck::attoDriverUpdate(const Versions& versions) const
{
    for (const Atto driver : kAllAttoDrivers) {
        if (hasPackage(driverFor(driver)) && !isAttoDriverUpToDate(driver, versions))
            return updateRemedy(driver);
    }
    return std::nullopt;
}

std::optional<DownloadInfo> HostbusAdapterCheck::arecaDriverUpdate(const Versions& versions) const
{
    for (const Areca driver : kAllArecaDrivers) {
        if (hasPackage(driverFor(driver)) && !isArecaDriverUpToDate(driver, versions))
            return updateRemedy(arecaDriver(isAreca1886(driver), m_facts->isArm()));
    }
    return std::nullopt;
}

bool HostbusAdapterCheck::hasIncompatibleSASAdapter() const
{
    const QString profile = m_facts->sasProfile();
    return std::ranges::any_of(incompatibleSASAdapters, [&](const IncompatibleSASAdapter& adapter) {
        return profile.contains(adapter.product) && profile.contains(adapter.vendor)
               && profile.contains(adapter.revision);
    });
}

std::vector<HostbusAdapterInfo>
HostbusAdapterCheck::scanLoadedAdapters(const Versions& versions) const
{
    using enum AdapterDriver;
    const QString profile = m_facts->sasProfile();
    std::vector<HostbusAdapterInfo> loaded;
    if (profile.contains("ATTO"))
        loaded = {attoInfo(Atto::v2, versions), attoInfo(Atto::v5_GT, versions)};
    if (profile.contains("SANLINK") && hasPackage(sanLink))
        loaded.push_back({"SANLINK "});
    if (profile.contains("Areca") && hasPackage(areca))
        loaded.push_back({"ARCSAS "});
    if (profile.contains("highpoint") && hasPackage(highPointIop) && hasPackage(highPointRR))
        loaded.insert(loaded.end(), {{"HIGHPOINT IOP"}, {"HIGHPOINT RR"}});
    for (const StorageAdapter& adapter : m_facts->adapters()) {
        if (!adapter.driver.isEmpty())
            loaded.push_back(
                {QString("%1 %2 (%3)").arg(adapter.vendor, adapter.product, adapter.driver)});
    }
    return loaded;
}

std::optional<StorageAdapter> HostbusAdapterCheck::adapterWithoutDriver() const
{
    for (const StorageAdapter& adapter : m_facts->adapters()) {
        if (adapter.driver.isEmpty())
            return adapter;
    }
    return std::nullopt;
}

QMap<QString, QString> HostbusAdapterCheck::sasProfileSummary() const
{
    QMap<QString, QString> summary{{"HBA Vendor", ""}, {"HBA Product", ""}};
    for (const QString& line : m_facts->sasProfile().split('\n')) {
        const QStringList halves = line.split(':');
        if (const QString key = "HBA " + halves[0].trimmed();
            halves.size() == 2 && summary.contains(key))
            summary[key] = halves[1].trimmed();
    }
    return summary;
}

bool HostbusAdapterCheck::hasPackage(AdapterDriver driver) const
{
    return m_facts->driverPackageVersion(driver).has_value();
}

bool HostbusAdapterCheck::isInstalled(const std::optional<HostbusAdapter>& adapter) const
{
    return adapter && m_facts->isDriverAvailable(driverFor(*adapter));
}

std::optional<Version> HostbusAdapterCheck::installedVersion(const HostbusAdapter& adapter) const
{
    return versionIfValid(m_facts->driverPackageVersion(driverFor(adapter)).value_or(""));
}

HostbusAdapterInfo HostbusAdapterCheck::attoInfo(Atto driver, const Versions& versions) const
{
    if (isAttoDriverUpToDate(driver, versions))
        return {nameOf(driver)};
    return {nameOf(driver) + ' ', updateRemedy(driver, "HBA update available")};
}

} // namespace orvane
