#include "platform/StorageAdapters.h"

#include "platform/Devices.h"
#include "platform/Places.h"

#include <QDir>
#include <QSysInfo>

#include <algorithm>
#include <memory>

#include <libudev.h>

namespace orvane {
namespace {

enum class PciClass { raid = 0x0104, sas = 0x0107, fibreChannel = 0x0c04 };

QString inSysroot(const QString& path)
{
    return QString::fromStdString(places::inSysroot(path.toStdString()));
}

QFileInfoList entriesOf(const QString& pathBelowRoot)
{
    return QDir(inSysroot(pathBelowRoot)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QString modulesFolder()
{
    return inSysroot("lib/modules/" + QSysInfo::kernelVersion());
}

bool ownsSasHost(const QFileInfo& device)
{
    return std::ranges::any_of(entriesOf("sys/class/sas_host"), [&](const QFileInfo& host) {
        return host.canonicalFilePath().startsWith(device.canonicalFilePath() + '/');
    });
}

bool isStorageAdapter(const QFileInfo& device)
{
    const auto kind =
        PciClass(readSysfsAttribute(device.filePath() + "/class").toInt(nullptr, 16) >> 8);
    return kind == PciClass::sas || kind == PciClass::fibreChannel
           || (kind == PciClass::raid && ownsSasHost(device));
}

QString hardwareName(const QString& modalias, const char* property, const QString& fallback)
{
    // The database needs no udev context.
    const std::unique_ptr<udev_hwdb, decltype(&udev_hwdb_unref)> database(udev_hwdb_new(nullptr),
                                                                          udev_hwdb_unref);
    if (!database)
        return fallback;
    udev_list_entry* properties =
        udev_hwdb_get_properties_list_entry(database.get(), qPrintable(modalias), 0);
    udev_list_entry* entry = udev_list_entry_get_by_name(properties, property);
    return entry ? QString::fromUtf8(udev_list_entry_get_value(entry)) : fallback;
}

StorageAdapter readAdapter(const QDir& device)
{
    const auto read = [&](const char* name) { return readSysfsAttribute(device.filePath(name)); };
    const QString modalias = read("modalias");
    const QString driver = QFileInfo(device.filePath("driver")).canonicalFilePath();
    return {.vendor = hardwareName(modalias, "ID_VENDOR_FROM_DATABASE", read("vendor")),
            .product = hardwareName(modalias, "ID_MODEL_FROM_DATABASE", read("device")),
            .modalias = modalias,
            .driver = QFileInfo(driver).fileName()};
}

} // namespace

std::vector<StorageAdapter> storageAdapters()
{
    std::vector<StorageAdapter> adapters;
    for (const QFileInfo& device : entriesOf("sys/bus/pci/devices")) {
        if (isStorageAdapter(device))
            adapters.push_back(readAdapter(device.filePath()));
    }
    return adapters;
}

bool hasTapeDriveWithoutNode()
{
    return std::ranges::any_of(entriesOf("sys/bus/scsi/devices"), [](const QFileInfo& device) {
        const auto type = ScsiDeviceType(readSysfsAttribute(device.filePath() + "/type").toInt());
        return type == ScsiDeviceType::TapeDrive
               && !QFileInfo::exists(device.filePath() + "/scsi_generic");
    });
}

bool isKernelModuleAvailable(const QString& name)
{
    const auto isListedIn = [&](const char* list) {
        return readSysfsAttribute(modulesFolder() + list).contains('/' + name + ".ko");
    };
    return QFileInfo::exists(inSysroot("sys/module/" + name)) || isListedIn("/modules.builtin")
           || isListedIn("/modules.dep");
}

bool areKernelModulesInstalled()
{
    return QFileInfo::exists(modulesFolder());
}

} // namespace orvane
