#pragma once

#include "tapekit/checks/Advice.h"
#include "tapekit/checks/SystemFacts.h"

namespace orvane {

/// Fetches the software that the checks find wanting, leads the user to help, and knows which
/// driver belongs to an enclosure's serial number. It installs and launches nothing. It keeps no
/// state; copies may go to any thread.
class DriverManager {
public:
    enum class FuseVersion { v4, v5 };

    struct LTFS {
        Vendor vendor;
    };
    struct ICU {
        Vendor vendor;
    };
    struct Catalogs {};
    struct Dependencies {};
    using DownloadType =
        std::variant<LTFS, ICU, FuseVersion, HostbusAdapter, Catalogs, Dependencies>;
    using Action = std::function<void()>;

    explicit DriverManager(SystemFactsPtr facts);

    /// Saves the item in the Downloads folder and reveals it. Not for Dependencies.
    static void download(const DownloadType& type);
    /// The completion gets a temporary file, on a background thread. A failure skips it.
    static void download(const DownloadType& type,
                         const std::function<void(const std::string& file)>& completion);
    /// A link that gives the advice, and offers the download too where there is a server for it.
    static DownloadInfo downloadRemedy(const QString& message, const DownloadType& type,
                                       Advice advice);

    static void openSecuritySettingsAndReadMe(const QString& enclosureId = {});
    static void contact(ThunderboltVendor vendor);
    static void contactVarne();
    static void commandLineToolsInstall();

    std::optional<HostbusAdapter> hostBusAdapterForTarnbySerial(const QString& deviceName,
                                                                qint64 serial) const;
    std::optional<HostbusAdapter> hostBusAdapterForFenmarkSerial(const QString& serial) const;

    /// Empty when no driver goes with the serial number.
    Action downloadActionForTarnbyDevice(const QString& deviceName, qint64 serial) const;
    Action downloadActionForFenmarkDevice(const QString& serial) const;

private:
    SystemFactsPtr m_facts;
};

} // namespace orvane
