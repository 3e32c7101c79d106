#pragma once

#include "tapekit/checks/SystemFacts.h"

#include <map>
#include <set>

namespace orvane::test {

/// A computer made of values. As it comes, FUSE and LTFS are in order and nothing is attached.
struct FakeFacts : SystemFacts {
    bool isArm() const override { return arm; }
    int systemVersion() const override { return 0; }
    bool canUseNode(const QString&) const override { return true; }
    bool hasVisibleDrive() const override { return false; }
    bool hasHiddenDrive() const override { return false; }
    std::vector<StorageAdapter> adapters() const override { return attachedAdapters; }
    QString sasProfile() const override { return profile; }
    std::vector<ThunderboltEnclosure> enclosures() const override { return attachedEnclosures; }
    std::optional<QString> driverPackageVersion(AdapterDriver driver) const override
    {
        return packages.contains(driver) ? std::optional(packages.at(driver)) : std::nullopt;
    }
    bool isDriverAvailable(AdapterDriver driver) const override
    {
        return packages.contains(driver);
    }

    std::optional<QString> fuseHelper() const override { return helper; }
    QString fuseVersion() const override { return fuse; }
    FuseAccess fuseAccess() const override { return access; }
    bool needsRestartToLoadModules() const override { return kernelWasReplaced; }
    std::vector<Drive> fuseVolumes() const override { return {}; }
    Result<void> eject(const Drive& volume) const override
    {
        if (volume.volumeName == "Busy")
            return posixFailure(EBUSY);
        return {};
    }

    std::optional<OrvaneLTFS::DisabledReason> ownLTFSDisabledReason() const override
    {
        return disabledReason;
    }
    QStringList missingLTFSTools(LTFSSearch) const override { return missingTools; }
    LTFSBanner banner(LTFSSearch) const override { return ltfs; }
    std::optional<QString> icuVersion(const Version&) const override { return icu; }

    bool arm = false;
    std::vector<StorageAdapter> attachedAdapters;
    QString profile;
    std::vector<ThunderboltEnclosure> attachedEnclosures;
    std::map<AdapterDriver, QString> packages;
    std::optional<QString> helper = "/usr/bin/fusermount3";
    QString fuse = "3.14.0";
    FuseAccess access = FuseAccess::usable;
    bool kernelWasReplaced = false;
    std::optional<OrvaneLTFS::DisabledReason> disabledReason;
    QStringList missingTools;
    LTFSBanner ltfs{true, "LTFS version 2.4.5.0 (Prelim).\nLTFS Format version 2.4.0\n"};
    std::optional<QString> icu = "4.8.1.1";
};

using Arrangement = std::function<void(FakeFacts&)>;

inline SystemFactsPtr fakeFacts(const Arrangement& arrange = {})
{
    const auto facts = std::make_shared<FakeFacts>();
    if (arrange)
        arrange(*facts);
    return facts;
}

} // namespace orvane::test
