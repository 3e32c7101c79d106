#include "tapekit/checks/LTFSCheck.h"

#include "platform/Log.h"
#include "platform/Text.h"
#include "tapekit/checks/AdviceTexts.h"
#include "tapekit/checks/DriverManager.h"
#include "tapekit/checks/IcuCheck.h"
#include "tapekit/checks/TextHelpers.h"

namespace orvane {
namespace {

using enum LTFSError;
using DisabledReason = OrvaneLTFS::DisabledReason;

bool lacksTool(std::optional<DisabledReason> reason)
{
    return reason && reason != DisabledReason::optedOutByUser
           && reason != DisabledReason::macFUSEFrameworkMissing;
}

QString ownVersionText(const LTFSBanner& banner)
{
    return OrvaneLTFS::name() + ' ' + OrvaneLTFS::versionFromToolOutput(banner.output);
}

DownloadInfo ltfsRemedy(const QString& message, Vendor vendor)
{
    return DriverManager::downloadRemedy(message, DriverManager::LTFS{vendor},
                                         advice::installVendorLTFS(vendor));
}

DownloadInfo icuRemedy(const QString& message, Vendor vendor)
{
    return DriverManager::downloadRemedy(message, DriverManager::ICU{vendor}, advice::installICU());
}

LTFSResult toolDoesNotStart(const LTFSBanner& banner)
{
    sendLogMessage("LTFS check: ltfs does not start: " + banner.output.trimmed());
    const QString library = banner.missingLibrary();
    if (banner.lacksICU())
        return {errorDescription(IcuError::notFound),
                {},
                adviceRemedy(localized("install ICU"), advice::installLibrary(library)),
                icuNotFound};

    const DownloadInfo remedy =
        library.isEmpty()
            ? adviceRemedy(localized("Reinstall required"), advice::repairLTFS(banner.output))
            : adviceRemedy(localized("install %1").arg(library), advice::installLibrary(library));
    return {localized("Does not start,"), {}, remedy, notFound};
}

LTFSResult unsupportedLTFS(const HardwareInfo& lastDrive)
{
    if (!lastDrive.scsiVendor)
        return {localized("Waiting for LTO"), {}, {}, unsupportedVendor};
    return {{},
            {},
            ltfsRemedy(localized("Reinstall required"), *lastDrive.scsiVendor),
            unsupportedVendor};
}

/// A vendor's build serves that vendor's drives only, so all must be of one known vendor.
std::optional<LTFSResult> findDriveProblem(const HardwareList& drives,
                                           const std::optional<FrameworkInfo>& installed)
{
    const auto vendor = drives.front().scsiVendor;
    if (!vendor)
        return LTFSResult{
            localized("No compatible LTFS installed"), installed, {}, unsupportedVendor};
    if (std::ranges::count(drives, vendor, &HardwareInfo::scsiVendor) != std::ssize(drives))
        return LTFSResult{
            localized("LTFS doesn’t support a mix of vendors"), installed, {}, mixedVendors};
    return std::nullopt;
}

} // namespace

QString errorDescription(LTFSError error)
{
    switch (error) {
    case notFound: return localized("Not installed");
    case versionInvalid: return localized("Outdated LTFS Installed");
    case incompatibleICU: return localized("Incompatible ICU installed");
    case ltfsNotCompatibleWithLTOHardware: return localized("Ltfs not compatible with hardware");
    case icuNotFound: return localized("ICU not found,");
    case mixedVendors: return localized("Ltfs does not support mixed ltfs vendors");
    case unsupportedVendor: return localized("Orvane does not support the current ltfs vendor");
    case unknownLTOVendor: return localized("Unknown LTO vendor");
    }
    return {};
}

LTFSCheck::LTFSCheck(SystemFactsPtr facts)
    : m_facts(std::move(facts))
{}

LTFSResult LTFSCheck::performLTFSCheck(const Versions& versions, const HardwareList& drives) const
{
    logLTFSChoice();
    const auto reason = m_facts->ownLTFSDisabledReason();
    if (reason != DisabledReason::optedOutByUser)
        return lacksTool(reason) ? toolsMissing(LTFSSearch::everywhere) : checkOwnLTFS();
    if (!m_facts->missingLTFSTools(LTFSSearch::vendorOnly).isEmpty())
        return vendorLTFSMissing(versions, drives);
    return checkVendorLTFS(versions, drives);
}

void LTFSCheck::logLTFSChoice() const
{
    const auto reason = m_facts->ownLTFSDisabledReason();
    if (reason == DisabledReason::optedOutByUser)
        sendLogMessage("LTFS check: Vendor LTFS will be checked (PreferVendorLTFS set)");
    else if (lacksTool(reason))
        sendLogMessage("LTFS check: Orvane LTFS not installed — "
                       + OrvaneLTFS::description(*reason));
    else
        sendLogMessage("LTFS check: Using "
                       + ownVersionText(m_facts->banner(LTFSSearch::everywhere)));
}

std::optional<Version> LTFSCheck::installedLTFSVersion() const
{
    return versionIfValid(m_facts->banner(LTFSSearch::vendorOnly).version());
}

Advice LTFSCheck::installationAdvice(LTFSSearch search) const
{
    QStringList folders;
    for (const std::string& folder : ltfsSearchFolders(search))
        folders << toQString(folder);
    return advice::installLTFSTools(m_facts->missingLTFSTools(search), folders);
}

LTFSResult LTFSCheck::checkOwnLTFS() const
{
    const LTFSBanner banner = m_facts->banner(LTFSSearch::everywhere);
    return banner.hasStarted ? LTFSResult{ownVersionText(banner)} : toolDoesNotStart(banner);
}

LTFSResult LTFSCheck::checkVendorLTFS(const Versions& versions, const HardwareList& drives) const
{
    const LTFSBanner banner = m_facts->banner(LTFSSearch::vendorOnly);
    if (!banner.hasStarted)
        return toolDoesNotStart(banner);
    if (drives.empty() || (!drives.front().hardwareVendor && !drives.front().scsiVendor))
        return {errorDescription(unknownLTOVendor), {}, {}, unknownLTOVendor};

    const auto vendor = banner.vendor().supported;
    if (!vendor)
        return unsupportedLTFS(drives.back());
    const auto version = installedLTFSVersion();
    if (!version)
        return {{}, {}, ltfsRemedy(localized("Reinstall required"), *vendor), versionInvalid};
    return checkSupportedLTFS({FrameworkInfo::FrameWorkType::ltfs, *version, vendor}, versions,
                              drives);
}

LTFSResult LTFSCheck::checkSupportedLTFS(const FrameworkInfo& installed, const Versions& versions,
                                         const HardwareList& drives) const
{
    const Vendor vendor = *installed.vendor;
    if (const auto problem = findDriveProblem(drives, installed))
        return *problem;
    if (const auto problem = findICUProblem(vendor, versions))
        return *problem;

    const QString isInstalled = ' ' + installedText() + ',';
    if (const Vendor needed = *drives.front().scsiVendor; needed != vendor)
        return {nameOf(vendor) + isInstalled, installed,
                ltfsRemedy(nameOf(needed) + ' ' + requiredText(), needed),
                ltfsNotCompatibleWithLTOHardware};
    if (installed.version < versions.latestLTFS(vendor))
        return {installed.version.value() + isInstalled, installed,
                ltfsRemedy(localized("update available"), vendor), versionInvalid};
    return {localized("Installed %1 %2").arg(nameOf(vendor), installed.version.value()), installed};
}

std::optional<LTFSResult> LTFSCheck::findICUProblem(Vendor vendor, const Versions& versions) const
{
    const Version& required = versions.latestICU(vendor);
    const auto installed = IcuCheck(m_facts).installedICUVersion(required);
    if (installed == required)
        return std::nullopt;

    const DownloadInfo remedy = icuRemedy(localized("download"), vendor);
    if (!installed)
        return LTFSResult{errorDescription(IcuError::notFound), {}, remedy, icuNotFound};
    return LTFSResult{
        localized("ICU %1 required,").arg(required.value()), {}, remedy, incompatibleICU};
}

LTFSResult LTFSCheck::vendorLTFSMissing(const Versions& versions, const HardwareList& drives) const
{
    LTFSResult result = toolsMissing(LTFSSearch::vendorOnly);
    if (drives.empty())
        return result;
    if (const auto problem = findDriveProblem(drives, std::nullopt))
        return *problem;

    const Vendor vendor = *drives.front().scsiVendor;
    if (IcuCheck(m_facts).installedICUVersion(versions.latestICU(vendor)))
        result.remedy =
            DriverManager::downloadRemedy(localized("install"), DriverManager::LTFS{vendor},
                                          installationAdvice(LTFSSearch::vendorOnly));
    else
        result.remedy = icuRemedy(localized("install ICU"), vendor);
    return result;
}

LTFSResult LTFSCheck::toolsMissing(LTFSSearch search) const
{
    return {errorDescription(notFound) + ',',
            {},
            adviceRemedy(localized("install"), installationAdvice(search)),
            notFound};
}

} // namespace orvane
