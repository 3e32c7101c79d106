#include "platform/Devices.h"

#include "platform/Files.h"
#include "platform/Places.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

QByteArray contentOf(const QString& path)
{
    return QByteArray::fromStdString(readFile(path.toStdString()).value_or(""));
}

QString inSysroot(const QString& path)
{
    return QString::fromStdString(places::inSysroot(path.toStdString()));
}

QFileInfoList foldersIn(const QString& pathBelowRoot)
{
    return QDir(inSysroot(pathBelowRoot))
        .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

std::optional<ScsiAddress> parseAddress(const QString& text)
{
    const QStringList fields = text.split(':');
    if (fields.size() != 4)
        return std::nullopt;
    return ScsiAddress{fields[0].toInt(), fields[1].toInt(), fields[2].toInt(),
                       fields[3].toULongLong()};
}

QString readSerialNumber(const QDir& device)
{
    constexpr int pageHeaderSize = 4;
    QByteArray page = contentOf(device.filePath("vpd_pg80"));
    return QString::fromLatin1(page.mid(pageHeaderSize).replace('\0', ' ')).trimmed();
}

/// Some adapters put the address on the device; the transport classes put it on an ancestor.
QString readPortAddress(const QDir& device)
{
    QStringList files{device.filePath("sas_address")};
    for (QDir folder = device; folder.cdUp() && folder.dirName() != "devices";) {
        const QString name = folder.dirName();
        if (name.startsWith("end_device-"))
            files << folder.filePath("sas_device/" + name + "/sas_address");
        else if (name.startsWith("rport-"))
            files << folder.filePath("fc_remote_ports/" + name + "/port_name");
    }
    for (const QString& file : files) {
        if (const auto address = readSysfsAttribute(file).toULongLong(nullptr, 16))
            return QString("%1").arg(address, 16, 16, QChar('0'));
    }
    return {};
}

std::optional<ScsiDevice> readScsiDevice(const QFileInfo& generic)
{
    const QString path = QFileInfo(generic.filePath() + "/device").canonicalFilePath();
    const auto address = parseAddress(QFileInfo(path).fileName());
    const QString node = inSysroot("dev/" + generic.fileName());
    if (!address || !QFileInfo::exists(node))
        return std::nullopt;

    const QDir folder(path);
    const auto type = ScsiDeviceType(readSysfsAttribute(folder.filePath("type")).toInt());
    if (type != ScsiDeviceType::TapeDrive && type != ScsiDeviceType::MediumChanger)
        return std::nullopt;
    return ScsiDevice{.type = type,
                      .node = node,
                      .address = *address,
                      .vendor = readSysfsAttribute(folder.filePath("vendor")),
                      .model = readSysfsAttribute(folder.filePath("model")),
                      .revision = readSysfsAttribute(folder.filePath("rev")),
                      .serialNumber = readSerialNumber(folder),
                      .portAddress = readPortAddress(folder),
                      .identifier = {}};
}

void assignIdentifiers(std::vector<ScsiDevice>& devices)
{
    for (ScsiDevice& device : devices) {
        const auto drive = std::ranges::find_if(devices, [&](const ScsiDevice& other) {
            return other.type == ScsiDeviceType::TapeDrive
                   && other.address.isOnSameTarget(device.address);
        });
        if (device.type == ScsiDeviceType::TapeDrive)
            device.identifier = scsiDeviceIdentifier(device);
        else if (drive != devices.end())
            device.identifier = scsiDeviceIdentifier(*drive);
    }
}

} // namespace

bool ScsiAddress::isOnSameTarget(const ScsiAddress& other) const
{
    return host == other.host && channel == other.channel && target == other.target;
}

QString scsiDeviceIdentifier(const ScsiDevice& device)
{
    const ScsiAddress& at = device.address;
    // A bridge can put several drives behind one port.
    if (!device.portAddress.isEmpty())
        return at.lun == 0 ? device.portAddress
                           : device.portAddress + QString("%1").arg(at.lun, 4, 16, QChar('0'));
    if (!device.serialNumber.isEmpty())
        return device.serialNumber.toLatin1().toHex();
    const QString place =
        QString("%1:%2:%3:%4").arg(at.host).arg(at.channel).arg(at.target).arg(at.lun);
    return place.toLatin1().toHex();
}

std::vector<ScsiDevice> scsiDevices()
{
    std::vector<ScsiDevice> devices;
    for (const QFileInfo& generic : foldersIn("sys/class/scsi_generic")) {
        if (auto device = readScsiDevice(generic))
            devices.push_back(std::move(*device));
    }
    std::ranges::sort(devices, {}, &ScsiDevice::address);
    assignIdentifiers(devices);
    return devices;
}

std::vector<ThunderboltEnclosure> thunderboltEnclosures()
{
    std::vector<ThunderboltEnclosure> enclosures;
    for (const QFileInfo& entry : foldersIn("sys/bus/thunderbolt/devices")) {
        const auto read = [&](const char* name) {
            return readSysfsAttribute(entry.filePath() + '/' + name);
        };
        ThunderboltEnclosure enclosure{read("vendor_name"), read("device_name"), read("unique_id"),
                                       read("authorized") != "0"};
        if (!enclosure.vendorName.isEmpty()) // domains and retimers share the folder
            enclosures.push_back(std::move(enclosure));
    }
    return enclosures;
}

QString readSysfsAttribute(const QString& path)
{
    return QString::fromUtf8(contentOf(path)).trimmed();
}

} // namespace orvane
