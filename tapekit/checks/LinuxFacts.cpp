#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/checks/Shell.h"
#include "tapekit/checks/SystemFacts.h"
#include "tapekit/ltfs/MountsDirectory.h"
#include "tapekit/ltfs/VolumeAttributes.h"

#include <QRegularExpression>

#include <sys/utsname.h>
#include <unistd.h>

namespace orvane {
namespace {

const QString kUnnamedVolume = "n.a.";

/// The kernel's own drivers for the chips on these cards.
const std::map<AdapterDriver, QString> kKernelModules{
    {AdapterDriver::attoV2, "pm80xx"},     {AdapterDriver::attoGT, "mpt3sas"},
    {AdapterDriver::areca, "mvsas"},       {AdapterDriver::areca1886, "arcmsr"},
    {AdapterDriver::sanLink, "qla2xxx"},   {AdapterDriver::highPointIop, "hptiop"},
    {AdapterDriver::highPointRR, "mvsas"},
};

QString tapeName(const std::string& mountPoint)
{
    const QString name = nameOfVolume(mountPoint);
    return name.isEmpty() ? kUnnamedVolume : name;
}

bool mayMountWith(const std::string& helper)
{
    struct stat status {};
    return ::geteuid() == 0 || (::stat(helper.c_str(), &status) == 0 && (status.st_mode & S_ISUID));
}

class LinuxFacts : public SystemFacts {
public:
    bool isArm() const override
    {
        utsname system{};
        return ::uname(&system) == 0 && std::string_view(system.machine) == "aarch64";
    }

    int systemVersion() const override { return 0; }

    bool canUseNode(const QString& node) const override
    {
        // Opening it would disturb ltfs. A node that has just gone is no matter of permissions.
        return ::faccessat(AT_FDCWD, node.toStdString().c_str(), R_OK | W_OK, AT_EACCESS) == 0
               || errno == ENOENT;
    }

    bool hasVisibleDrive() const override
    {
        return std::ranges::count(scsiDevices(), ScsiDeviceType::TapeDrive, &ScsiDevice::type) > 0;
    }

    bool hasHiddenDrive() const override { return hasTapeDriveWithoutNode(); }
    std::vector<StorageAdapter> adapters() const override { return storageAdapters(); }

    QString sasProfile() const override
    {
        QString profile;
        for (StorageAdapter& adapter : adapters())
            profile += QString("Vendor: %1\nProduct: %2\n")
                           .arg(adapter.vendor.remove(':'), adapter.product.remove(':'));
        return profile;
    }

    std::vector<ThunderboltEnclosure> enclosures() const override
    {
        return thunderboltEnclosures();
    }

    // Drivers come with the kernel, and have no version that the manifest could speak of.
    std::optional<QString> driverPackageVersion(AdapterDriver) const override { return {}; }

    bool isDriverAvailable(AdapterDriver driver) const override
    {
        return isKernelModuleAvailable(kKernelModules.at(driver));
    }

    std::optional<QString> fuseHelper() const override
    {
        const auto helper = fuseHelperPath();
        return helper ? std::optional(toQString(*helper)) : std::nullopt;
    }

    QString fuseVersion() const override
    {
        static const QRegularExpression banner("version: *([0-9]+(\\.[0-9]+)*)");
        const auto helper = fuseHelperPath();
        return helper ? banner.match(runCommand({*helper, {"-V"}})).captured(1) : QString();
    }

    FuseAccess fuseAccess() const override
    {
        // Opening the device loads the module.
        if (const auto device = FileDescriptor::open(places::inSysroot("dev/fuse"), O_RDWR);
            !device) {
            const bool isDenied = device.error().isPosix(EACCES) || device.error().isPosix(EPERM);
            return isDenied ? FuseAccess::deviceDenied : FuseAccess::notLoaded;
        }
        return mayMountWith(fuseHelperPath().value_or("")) ? FuseAccess::usable
                                                           : FuseAccess::helperNotSetuid;
    }

    bool needsRestartToLoadModules() const override { return !areKernelModulesInstalled(); }

    std::vector<Drive> fuseVolumes() const override
    {
        std::vector<Drive> volumes;
        for (const std::string& mountPoint : volumesInMountsDirectory())
            volumes.push_back({tapeName(mountPoint), mountPoint});

        const auto catalogs = resolvedPath(QVLCatalogMountController::mountsFolder());
        for (const Mount& mount : mountTable()) {
            if (catalogs && mount.isFuse() && parentPath(mount.mountPoint) == *catalogs)
                volumes.push_back(
                    {toQString(lastPathComponent(mount.mountPoint)), mount.mountPoint});
        }
        return volumes;
    }

    Result<void> eject(const Drive& volume) const override
    {
        return unmountFuseVolume(volume.volumePath);
    }

    std::optional<OrvaneLTFS::DisabledReason> ownLTFSDisabledReason() const override
    {
        return OrvaneLTFS::shared().disabledReason();
    }

    QStringList missingLTFSTools(LTFSSearch search) const override
    {
        const std::string folder = ltfsToolFolder(search);
        QStringList missing;
        for (const char* tool : {kLTFSTool, kMkltfsTool, kLtfsckTool}) {
            if (!isToolInstalled(joinPath(folder, tool)))
                missing << tool;
        }
        return missing;
    }

    LTFSBanner banner(LTFSSearch search) const override { return ltfsBanner(search); }

    std::optional<QString> icuVersion(const Version& required) const override
    {
        // The loader insists on the very version that the tool was built for.
        return banner(LTFSSearch::vendorOnly).lacksICU() ? std::nullopt
                                                         : std::optional(required.value());
    }
};

} // namespace

SystemFactsPtr SystemFacts::ofThisComputer()
{
    return std::make_shared<LinuxFacts>();
}

} // namespace orvane
