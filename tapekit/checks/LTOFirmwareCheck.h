#pragma once

#include "tapekit/checks/HardwareInfo.h"
#include "tapekit/checks/VersionsManager.h"

namespace orvane {

/// Compares a drive's firmware with the firmware manifest, which it starts to load when it is made.
/// Copies share the manifest and may go to any thread.
class LTOFirmwareCheck {
public:
    explicit LTOFirmwareCheck(std::function<void(const QUrl&)> openURL);

    /// Nothing for a drive that is current or not listed, and until the manifest has come.
    std::optional<DownloadInfo> firmwareUpdate(const HardwareInfo& drive) const;

private:
    FirmwareVersionsManager m_firmwareVersionManager;
    std::function<void(const QUrl&)> m_openURL;
};

} // namespace orvane
