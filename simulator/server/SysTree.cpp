#include "simulator/server/SysTree.h"

#include <fmt/format.h>

namespace orvane::sim {

namespace fs = std::filesystem;

namespace {

// All paths here start at sys/.
const fs::path sataController = "devices/pci0000:00/0000:00:17.0";
const fs::path sasAdapter = "devices/pci0000:00/0000:00:01.0/0000:01:00.0";
const fs::path sasHost = sasAdapter / "host1";
const fs::path thunderboltDomain = "devices/pci0000:00/0000:00:0d.2/domain0/0-0";
const fs::path thunderboltBus = "bus/thunderbolt/devices";
const fs::path scsiBus = "bus/scsi/devices";
const fs::path genericClass = "class/scsi_generic";

std::string nodeName(int node)
{
    return fmt::format("sg{}", node);
}

std::string enclosureName(int number)
{
    return fmt::format("0-{}", 2 * number + 1);
}

fs::path endDevice(int target)
{
    return sasHost / fmt::format("port-1:{0}/end_device-1:{0}", target);
}

fs::path unitFolder(UnitAddress address)
{
    return endDevice(address.target) / fmt::format("target1:0:{}", address.target)
           / address.text(':');
}

template <typename... Values>
QByteArray line(fmt::format_string<Values...> format, Values&&... values)
{
    return QByteArray::fromStdString(fmt::format(format, std::forward<Values>(values)...)) + '\n';
}

} // namespace

std::string UnitAddress::text(char separator) const
{
    return fmt::format("1{0}0{0}{1}{0}{2}", separator, target, lun);
}

SysTree::SysTree(const LibraryFolder& folder, bool adapterBound)
    : m_folder(folder)
{
    clear();
    fs::create_directories(folder.sys() / thunderboltBus);
    for (const Path module : {"fuse", "sg"})
        write("module" / module / "initstate", "live\n");

    addPciDevice(sasAdapter, 0x010700, 0x1000, 0x0097);
    if (adapterBound) {
        bind(sasAdapter, "mpt3sas");
        write(sasHost / "scsi_host/host1/proc_name", "mpt3sas\n");
        link("class/scsi_host/host1", sasHost / "scsi_host/host1");
        link(sasHost / "sas_host/host1/device", sasHost);
        link("class/sas_host/host1", sasHost / "sas_host/host1");
        link(scsiBus / "host1", sasHost);
    }

    addPciDevice(sataController, 0x010601, 0x8086, 0xA352);
    bind(sataController, "ahci");
    addScsiDevice(sataController / "ata1/host0/target0:0:0/0:0:0:0", 0,
                  {PeripheralType::Disk, "ATA", "System Disk", "1.0", "DISK0001"});
    saveFile(folder.node(0), {});
    fs::create_symlink("/dev/fuse", folder.dev() / "fuse");
}

SysTree::~SysTree()
{
    clear();
}

void SysTree::addUnit(UnitAddress address, const Identity& identity,
                      std::optional<quint64> sasAddress)
{
    if (sasAddress) {
        const Path device = endDevice(address.target);
        const QByteArray text = line("{:#018x}", *sasAddress);
        write(device / "sas_device" / device.filename() / "sas_address", text);
        write(unitFolder(address) / "sas_address", text);
    }
    addScsiDevice(unitFolder(address), address.node, identity);
}

void SysTree::removeUnit(UnitAddress address)
{
    fs::remove(m_folder.sys() / genericClass / nodeName(address.node));
    fs::remove(m_folder.sys() / scsiBus / address.text(':'));
    if (address.lun == 0)
        fs::remove_all(m_folder.sys() / endDevice(address.target).parent_path());
    fs::remove(m_folder.node(address.node));
}

void SysTree::addEnclosure(int number, const EnclosureDescription& enclosure)
{
    const Path device = thunderboltDomain / enclosureName(number);
    write(device / "vendor_name", enclosure.vendor.toUtf8() + '\n');
    write(device / "device_name", enclosure.model.toUtf8() + '\n');
    write(device / "unique_id", enclosure.uniqueId.toUtf8() + '\n');
    write(device / "authorized", line("{:d}", enclosure.authorized));
    link(thunderboltBus / device.filename(), device);
}

void SysTree::removeEnclosure(int number)
{
    fs::remove(m_folder.sys() / thunderboltBus / enclosureName(number));
    fs::remove_all(m_folder.sys() / thunderboltDomain / enclosureName(number));
}

void SysTree::addPciDevice(const Path& device, int deviceClass, int vendor, int product)
{
    write(device / "class", line("{:#08x}", deviceClass));
    write(device / "vendor", line("{:#06x}", vendor));
    write(device / "device", line("{:#06x}", product));
    write(device / "modalias",
          line("pci:v{0:08X}d{1:08X}sv{0:08X}sd{1:08X}bc{2:02X}sc{3:02X}i{4:02X}", vendor, product,
               deviceClass >> 16, (deviceClass >> 8) & 0xFF, deviceClass & 0xFF));
    link("bus/pci/devices" / device.filename(), device);
}

void SysTree::bind(const Path& device, const std::string& driver)
{
    const Path module = Path("module") / driver;
    const Path driverFolder = Path("bus/pci/drivers") / driver;
    write(module / "initstate", "live\n");
    link(driverFolder / "module", module);
    link(device / "driver", driverFolder);
}

void SysTree::addScsiDevice(const Path& device, int node, const Identity& identity)
{
    const Path generic = device / "scsi_generic" / nodeName(node);
    write(device / "type", line("{}", static_cast<int>(identity.type)));
    write(device / "vendor", padded(identity.vendor, 8) + '\n');
    write(device / "model", padded(identity.product, 16) + '\n');
    write(device / "rev", padded(identity.revision, 4) + '\n');
    write(device / "vpd_pg80", serialNumberPage(identity));
    write(generic / "dev", line("21:{}", node));
    link(generic / "device", device);
    link(scsiBus / device.filename(), device);
    link(genericClass / generic.filename(), generic);
}

void SysTree::write(const Path& file, const QByteArray& contents) const
{
    saveFile(m_folder.sys() / file, contents);
}

void SysTree::link(const Path& from, const Path& to) const
{
    // As in sysfs, a link always ends in its target's name.
    const Path folder = from.parent_path();
    const Path target = to.parent_path().lexically_relative(folder) / to.filename();
    fs::create_directories(m_folder.sys() / folder);
    fs::create_symlink(target, m_folder.sys() / from);
}

void SysTree::clear() const
{
    // The folders themselves stay, for the sake of whoever watches them.
    std::error_code ignored;
    for (const Path& top : {m_folder.sys(), m_folder.dev()}) {
        for (const Path& entry : fs::directory_iterator(top, ignored))
            fs::remove_all(entry, ignored);
    }
}

} // namespace orvane::sim
