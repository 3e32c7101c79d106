#pragma once

#include "platform/Devices.h"
#include "platform/Error.h"
#include "platform/StorageAdapters.h"
#include "tapekit/checks/Version.h"
#include "tapekit/ltfs/LTFSBanner.h"
#include "tapekit/ltfs/OrvaneLTFS.h"

#include <memory>

namespace orvane {

/// The drivers that adapter makers publish.
enum class AdapterDriver { attoV2, attoGT, areca, areca1886, sanLink, highPointIop, highPointRR };

enum class FuseAccess { usable, deviceDenied, helperNotSetuid, notLoaded };

/// A mounted FUSE volume.
struct Drive {
    QString volumeName;
    std::string volumePath;
};

/// Every question that the checks put to the computer. Answers are always fresh, except the LTFS
/// banners. Any thread may ask, but some answers take a tool's time.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;

    /// The facts of this computer, below the system root.
    static std::shared_ptr<const SystemFacts> ofThisComputer();

    virtual bool isArm() const = 0;
    /// As the manifest counts systems; 0 for one that it does not count.
    virtual int systemVersion() const = 0;

    virtual bool canUseNode(const QString& node) const = 0;
    virtual bool hasVisibleDrive() const = 0;
    virtual bool hasHiddenDrive() const = 0;
    virtual std::vector<StorageAdapter> adapters() const = 0;
    /// "Vendor: x" and "Product: y" lines, a pair for each adapter.
    virtual QString sasProfile() const = 0;
    virtual std::vector<ThunderboltEnclosure> enclosures() const = 0;
    /// The version text of the maker's own package, if that is installed.
    virtual std::optional<QString> driverPackageVersion(AdapterDriver driver) const = 0;
    /// Whether the system has a driver for these adapters, from whichever source.
    virtual bool isDriverAvailable(AdapterDriver driver) const = 0;

    virtual std::optional<QString> fuseHelper() const = 0;
    virtual QString fuseVersion() const = 0;
    virtual FuseAccess fuseAccess() const = 0;
    virtual bool needsRestartToLoadModules() const = 0;
    /// Our tape and catalogue mounts.
    virtual std::vector<Drive> fuseVolumes() const = 0;
    virtual Result<void> eject(const Drive& volume) const = 0;

    virtual std::optional<OrvaneLTFS::DisabledReason> ownLTFSDisabledReason() const = 0;
    virtual QStringList missingLTFSTools(LTFSSearch search) const = 0;
    virtual LTFSBanner banner(LTFSSearch search) const = 0;
    /// The version text of the ICU that the vendor's LTFS gets, which wants `required`.
    virtual std::optional<QString> icuVersion(const Version& required) const = 0;
};

using SystemFactsPtr = std::shared_ptr<const SystemFacts>;

} // namespace orvane
