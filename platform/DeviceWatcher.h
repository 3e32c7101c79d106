#pragma once

#include "platform/Devices.h"
#include "platform/Error.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

namespace orvane {

/// Tells its owner of drives, changers and Thunderbolt enclosures as they come and go. It lives on
/// the thread that made it, which needs an event loop.
///
/// A removal carries the values that the arrival had, because sysfs is gone by then. A device whose
/// values change is removed and added again. Enclosures arrive before the drives inside them.
class DeviceWatcher : public QObject {
    Q_OBJECT

public:
    DeviceWatcher();
    ~DeviceWatcher() override;

    /// Reports what is present before it returns, and changes from then on.
    Result<void> start();

signals:
    void scsiDeviceAdded(const orvane::ScsiDevice& device);
    void scsiDeviceRemoved(const orvane::ScsiDevice& device);
    void enclosureAdded(const orvane::ThunderboltEnclosure& enclosure);
    void enclosureRemoved(const orvane::ThunderboltEnclosure& enclosure);
    /// Follows the other signals, once for each scan that found a difference.
    void changed();

private:
    class UdevMonitor;

    bool watchFolder(std::string_view pathBelowRoot);
    bool watchFolders();
    void rescan();

    QFileSystemWatcher m_folders;
    std::unique_ptr<UdevMonitor> m_udev;
    QTimer m_settleTimer;
    std::vector<ScsiDevice> m_scsiDevices;
    std::vector<ThunderboltEnclosure> m_enclosures;
};

} // namespace orvane
