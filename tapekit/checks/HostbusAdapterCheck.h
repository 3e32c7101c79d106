#pragma once

#include "tapekit/checks/HardwareInfo.h"
#include "tapekit/checks/SystemFacts.h"
#include "tapekit/checks/Versions.h"

#include <QMap>

namespace orvane {

/// Answers the hardware check's questions about host bus adapters and their drivers. It keeps no
/// state; copies may go to any thread.
class HostbusAdapterCheck {
public:
    explicit HostbusAdapterCheck(SystemFactsPtr facts);

    bool isAnyAdapterDriverInstalled() const;
    bool isTarnbyDriverInstalled(const QString& deviceName, qint64 serial) const;
    bool isFenmarkDriverInstalled(const QString& serial) const;

    std::optional<Version> installedAttoDriverVersion(Atto driver) const;
    std::optional<Version> installedArecaDriverVersion(Areca driver) const;
    bool isAttoDriverUpToDate(Atto driver, const Versions& versions) const;
    bool isArecaDriverUpToDate(Areca driver, const Versions& versions) const;
    std::optional<DownloadInfo> attoDriverUpdate(const Versions& versions) const;
    std::optional<DownloadInfo> arecaDriverUpdate(const Versions& versions) const;

    bool hasIncompatibleSASAdapter() const;
    std::vector<HostbusAdapterInfo> scanLoadedAdapters(const Versions& versions) const;
    std::optional<StorageAdapter> adapterWithoutDriver() const;

    /// "HBA Vendor" and "HBA Product" of the last adapter, or empty texts.
    QMap<QString, QString> sasProfileSummary() const;

private:
    bool hasPackage(AdapterDriver driver) const;
    bool isInstalled(const std::optional<HostbusAdapter>& adapter) const;
    std::optional<Version> installedVersion(const HostbusAdapter& adapter) const;
    HostbusAdapterInfo attoInfo(Atto driver, const Versions& versions) const;

    SystemFactsPtr m_facts;
};

} // namespace orvane
