#include "platform/DeviceWatcher.h"

#include "platform/Places.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

namespace orvane {
namespace {

/// Plugging one device in causes a burst of events; they share a scan.
constexpr std::chrono::milliseconds kSettleTime{20};

template <typename T>
std::vector<T> without(std::vector<T> items, const std::vector<T>& unwanted)
{
    std::erase_if(items, [&](const T& item) { return std::ranges::count(unwanted, item) > 0; });
    return items;
}

} // namespace

/// Calls back on udev's events for generic SCSI nodes and the Thunderbolt bus. Sysfs itself cannot
/// be watched, and an enclosure makes no node in /dev.
class DeviceWatcher::UdevMonitor {
public:
    explicit UdevMonitor(const std::function<void()>& onEvent)
    {
        if (!m_monitor)
            return;
        for (const char* kind : {"scsi_generic", "thunderbolt"})
            udev_monitor_filter_add_match_subsystem_devtype(m_monitor.get(), kind, nullptr);
        if (udev_monitor_enable_receiving(m_monitor.get()) < 0)
            return;
        m_notifier.emplace(udev_monitor_get_fd(m_monitor.get()), QSocketNotifier::Read);
        QObject::connect(&*m_notifier, &QSocketNotifier::activated, [this, onEvent] {
            while (udev_device* device = udev_monitor_receive_device(m_monitor.get()))
                udev_device_unref(device);
            onEvent();
        });
    }

    bool isListening() const { return m_notifier.has_value(); }

private:
    std::unique_ptr<udev, decltype(&udev_unref)> m_context{udev_new(), udev_unref};
    std::unique_ptr<udev_monitor, decltype(&udev_monitor_unref)> m_monitor{
        udev_monitor_new_from_netlink(m_context.get(), "udev"), udev_monitor_unref};
    std::optional<QSocketNotifier> m_notifier;
};

DeviceWatcher::DeviceWatcher()
{
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kSettleTime);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] {
        watchFolders();
        rescan();
    });
    connect(&m_folders, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_settleTimer.start(); });
}

DeviceWatcher::~DeviceWatcher() = default;

Result<void> DeviceWatcher::start()
{
    if (places::sysroot() == "/")
        m_udev = std::make_unique<UdevMonitor>([this] { m_settleTimer.start(); });
    if (!watchFolders() && !(m_udev && m_udev->isListening()))
        return posixFailure(errno, places::inSysroot("dev"));
    rescan();
    return {};
}

/// Until the folder exists, its nearest ancestor is watched in its place.
bool DeviceWatcher::watchFolder(std::string_view pathBelowRoot)
{
    QString path =
        QFileInfo(QString::fromStdString(places::inSysroot(pathBelowRoot))).absoluteFilePath();
    while (!QFileInfo(path).isDir())
        path = QFileInfo(path).path();
    return m_folders.directories().contains(path) || m_folders.addPath(path);
}

bool DeviceWatcher::watchFolders()
{
    watchFolder("sys/bus/thunderbolt/devices");
    return watchFolder("dev");
}

void DeviceWatcher::rescan()
{
    const auto oldDevices = std::exchange(m_scsiDevices, scsiDevices());
    const auto oldEnclosures = std::exchange(m_enclosures, thunderboltEnclosures());
    if (oldDevices == m_scsiDevices && oldEnclosures == m_enclosures)
        return;

    for (const auto& enclosure : without(oldEnclosures, m_enclosures))
        emit enclosureRemoved(enclosure);
    for (const auto& device : without(oldDevices, m_scsiDevices))
        emit scsiDeviceRemoved(device);
    for (const auto& enclosure : without(m_enclosures, oldEnclosures))
        emit enclosureAdded(enclosure);
    for (const auto& device : without(m_scsiDevices, oldDevices))
        emit scsiDeviceAdded(device);
    emit changed();
}

} // namespace orvane
