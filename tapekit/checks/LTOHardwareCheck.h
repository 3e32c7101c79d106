#pragma once

#include "tapekit/checks/HostbusAdapterCheck.h"
#include "tapekit/checks/LTOFirmwareCheck.h"
#include "tapekit/checks/SerialCacheHandler.h"
#include "tapekit/checks/ThunderboltCheck.h"

namespace orvane {

class QVTLTODriveManager;

enum class HardwareCheckError {
    notFound,
    noDriveWithLoadedHostBusAdapter,
    thunderboltOnlyDetected,
    serialNeeded,
    incompatibleSasCard,
    driveNotAccessible,
    driverNotLoaded,
};

QString errorDescription(HardwareCheckError error);

struct HardwareResult {
    QString text;
    HardwareList hardware;
    std::optional<DownloadInfo> remedy;
    std::optional<HardwareCheckError> error;
};

/// Finds out whether there is a drive that can be used, and if there is none, why not. A run works
/// on a copy of the check and on the drives as they were, so it may outlive both check and manager.
class LTOHardwareCheck {
public:
    using Handler = std::function<void(HardwareResult)>;

    LTOHardwareCheck(bool shouldLogToConsole, const QVTLTODriveManager& driveManager,
                     LTOFirmwareCheck firmwareCheck, const SystemFactsPtr& facts);

    const SerialCacheHandler& serialHandler() const { return m_serialHandler; }

    /// The handler runs on a background thread. While the drives pass it is called once for each,
    /// with a growing list.
    void performHardwareCheck(const Versions& versions, const Handler& onCompletion) const;

private:
    void walkDrives(const HardwareList& drives, const Versions& versions,
                    const Handler& report) const;
    HardwareResult examineLastDrive(const HardwareList& drives, const Versions& versions) const;
    std::optional<HardwareResult> findDeniedNode(const QStringList& nodes,
                                                 const HardwareList& drives) const;

    HardwareResult explainMissingDrive(const Versions& versions) const;
    std::optional<HardwareResult> examineAdapters(const Versions& versions) const;
    HardwareResult examineEnclosures() const;
    HardwareResult examineSerial(const HardwareInfo& enclosure) const;
    std::optional<DownloadInfo> missingDriverRemedy(ThunderboltVendor vendor, qint64 serial) const;

    void log(const QString& line) const;

    bool m_shouldLogToConsole;
    const QVTLTODriveManager& m_driveManager;
    SystemFactsPtr m_facts;
    ThunderboltCheck m_thunderboltCheck;
    HostbusAdapterCheck m_hostbusAdapterCheck;
    LTOFirmwareCheck m_firmwareCheck;
    SerialCacheHandler m_serialHandler;
};

} // namespace orvane
