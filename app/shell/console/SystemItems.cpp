#include "app/shell/console/SystemItems.h"

#include "platform/Devices.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Program.h"
#include "tapekit/checks/LTFSInfo.h"
#include "tapekit/checks/SystemFacts.h"

#include <QSysInfo>

namespace orvane {

namespace {

/// An attribute's text; for a link, such as "driver", the name of what it points to.
QString attributeValue(const std::string& path)
{
    if (const auto target = readLink(path))
        return toQString(lastPathComponent(*target));
    return readSysfsAttribute(toQString(path));
}

/// The attributes are listed by name, because sysfs also holds secrets and attributes that make
/// the hardware work when they are read.
SystemItems devicesIn(const std::string& sysFolder, std::initializer_list<const char*> attributes)
{
    const std::string folder = places::inSysroot(joinPath("sys", sysFolder));
    SystemItems devices;
    for (const std::string& name : listDirectory(folder).value_or(std::vector<std::string>())) {
        SystemItem device{toQString(joinPath(sysFolder, name))};
        for (const char* attribute : attributes) {
            const QString value = attributeValue(joinPath(joinPath(folder, name), attribute));
            if (!value.isEmpty())
                device.properties.append({toQString(lastPathComponent(attribute)), value});
        }
        devices << device;
    }
    return devices;
}

/// The first "key: value" line of each key in a file of /proc.
KeyValuePairs kernelFigures(const std::string& path, const QStringList& keys)
{
    const QStringList lines = toQString(readFile(path).value_or("")).split('\n');
    KeyValuePairs figures;
    for (const QString& key : keys) {
        const auto line = std::ranges::find_if(lines, [&](const QString& candidate) {
            return candidate.section(':', 0, 0).trimmed() == key;
        });
        if (line != lines.end())
            figures.append({key, line->section(':', 1).trimmed()});
    }
    return figures;
}

QString fuseVersion()
{
    const QString version = SystemFacts::ofThisComputer()->fuseVersion();
    return version.isEmpty() ? "-" : version;
}

} // namespace

SystemItems softwareFacts()
{
    return {
        {program::displayName(),
         {{"version", program::version()}, {"build", program::buildNumber()}, {"Qt", qVersion()}}},
        {"Operating system",
         {{"version", host::operatingSystemVersionString()},
          {"architecture", QSysInfo::currentCpuArchitecture()}}},
        {"LTFS", {{"version", LTFSInfo::prettyLTFSVersion()}}},
        {"FUSE", {{"version", fuseVersion()}}},
    };
}

SystemItems hardwareFacts()
{
    return {
        {"Processor", kernelFigures("/proc/cpuinfo", {"model name", "cpu cores", "siblings"})},
        {"Memory", kernelFigures("/proc/meminfo", {"MemTotal", "MemAvailable", "SwapTotal"})},
    };
}

SystemItems pciFacts()
{
    return devicesIn("bus/pci/devices",
                     {"class", "vendor", "device", "subsystem_vendor", "subsystem_device",
                      "revision", "driver", "current_link_speed", "current_link_width"});
}

SystemItems scsiFacts()
{
    return devicesIn("class/scsi_generic",
                     {"device", "device/type", "device/vendor", "device/model", "device/rev",
                      "device/state", "device/sas_address"});
}

SystemItems sasFacts()
{
    return devicesIn("class/sas_host", {"device"})
           + devicesIn("class/sas_device", {"sas_address", "device_type", "phy_identifier",
                                            "initiator_port_protocols", "target_port_protocols"})
           + devicesIn("class/scsi_host", {"proc_name", "state", "board_name", "version_fw",
                                           "version_bios", "host_sas_address", "sg_tablesize"});
}

SystemItems thunderboltFacts()
{
    return devicesIn("bus/thunderbolt/devices",
                     {"vendor_name", "device_name", "vendor", "device", "generation", "authorized",
                      "security", "nvm_version", "rx_speed", "tx_speed"});
}

} // namespace orvane
