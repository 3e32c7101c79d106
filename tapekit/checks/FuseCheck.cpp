#include "tapekit/checks/FuseCheck.h"

#include "platform/Desktop.h"
#include "platform/Queues.h"
#include "tapekit/checks/AdviceTexts.h"
#include "tapekit/checks/TextHelpers.h"

namespace orvane {
namespace {

using enum FuseError;

const QString kLegacyLibrary = "libfuse.so.2";

FuseResult somethingMissing(FuseError error)
{
    const DownloadInfo remedy = error == notFound
                                    ? adviceRemedy(localized("install FUSE"), advice::installFuse())
                                    : adviceRemedy(localized("install required files"),
                                                   advice::installLibrary(kLegacyLibrary));
    return {errorDescription(error) + ',', {}, remedy, error};
}

Advice restartQuestion()
{
    return {
        .title = localized("Are you sure you want to reboot now?"),
        .explanation = localized(
            "The modules of the running kernel are no longer installed, so FUSE cannot be loaded."),
        .actionTitle = localized("Confirm"),
        .action = desktop::requestReboot};
}

} // namespace

QString errorDescription(FuseError error)
{
    switch (error) {
    case notFound: return localized("Not installed");
    case versionNotValid:
    case criticalUpdateNeeded: return localized("Incompatible version of FUSE installed");
    case installedNotLoaded: return localized("FUSE installed but not loaded");
    case stagedExtension: return localized("FUSE is installed but is staged");
    case dependenciesNotFound: return localized("Files not found");
    }
    return {};
}

FuseCheck::FuseCheck(SystemFactsPtr facts)
    : m_facts(std::move(facts))
{}

FuseResult FuseCheck::performFUSECheck(const Versions& versions) const
{
    if (const auto found = isFuseFound(); !found)
        return somethingMissing(found.error());

    const auto version = installedMacFUSEVersion();
    if (!version) {
        const Advice advice = advice::updateFuse(versions.latestFuse(m_facts->systemVersion()));
        return findAccessProblem(std::nullopt)
            .value_or(FuseResult{localized("Unknown version installed,"),
                                 {},
                                 adviceRemedy(localized("update available"), advice),
                                 versionNotValid});
    }

    const FrameworkInfo installed{FrameworkInfo::FrameWorkType::fuse, *version};
    const auto outdated = findVersionProblem(installed, versions);
    if (outdated && outdated->error == criticalUpdateNeeded)
        return *outdated;
    // An update is only a warning, which must not hide that nothing can be mounted.
    if (const auto unusable = findAccessProblem(installed))
        return *unusable;
    return outdated.value_or(
        FuseResult{localized("Installed %1").arg(version->value()), installed});
}

tl::expected<void, FuseError> FuseCheck::isFuseFound() const
{
    if (!m_facts->fuseHelper())
        return tl::unexpected(notFound);
    // The LTFS in use, our own build as much as a vendor's, may be built on FUSE 2.
    const LTFSSearch inUse =
        m_facts->ownLTFSDisabledReason() ? LTFSSearch::vendorOnly : LTFSSearch::everywhere;
    if (m_facts->banner(inUse).missingLibrary() == kLegacyLibrary)
        return tl::unexpected(dependenciesNotFound);
    return {};
}

std::optional<Version> FuseCheck::installedMacFUSEVersion() const
{
    return versionIfValid(m_facts->fuseVersion());
}

std::vector<Drive> FuseCheck::macFuseMounts() const
{
    return m_facts->fuseVolumes();
}

void FuseCheck::ejectFuseMountsWarning(const std::vector<Drive>& mounts,
                                       const std::function<void()>& actionWhenCompleted) const
{
    if (mounts.empty())
        return actionWhenCompleted();

    const auto ejectAll = [facts = m_facts, mounts, actionWhenCompleted] {
        bool areAllEjected = true;
        for (const Drive& volume : mounts)
            areAllEjected &= facts->eject(volume).has_value();
        if (areAllEjected)
            actionWhenCompleted();
    };
    QStringList names;
    for (const Drive& volume : mounts)
        names << volume.volumeName;
    presentAdvice({.title = localized("Ejecting the following volumes is required to continue:"),
                   .explanation = names.join('\n'),
                   .actionTitle = localized("Eject"),
                   .action = [ejectAll] { runInBackground(ejectAll); }});
}

std::optional<FuseResult> FuseCheck::findVersionProblem(const FrameworkInfo& installed,
                                                        const Versions& versions) const
{
    const Version& latest = versions.latestFuse(m_facts->systemVersion());
    const QString text = installed.version.value() + ' ' + installedText() + ',';
    const Advice advice = advice::updateFuse(latest);
    if (installed.version.updateRequired())
        return FuseResult{text, installed, adviceRemedy(localized("upgrade required"), advice),
                          criticalUpdateNeeded};
    if (installed.version < latest)
        return FuseResult{text, installed, adviceRemedy(localized("update available"), advice),
                          versionNotValid};
    return std::nullopt;
}

std::optional<FuseResult>
FuseCheck::findAccessProblem(const std::optional<FrameworkInfo>& installed) const
{
    const FuseAccess access = m_facts->fuseAccess();
    if (access == FuseAccess::usable)
        return std::nullopt;

    if (access == FuseAccess::notLoaded) {
        const DownloadInfo remedy =
            m_facts->needsRestartToLoadModules()
                ? adviceRemedy(localized("restart required"), restartQuestion())
                : adviceRemedy(localized("load FUSE"), advice::loadFuse());
        return FuseResult{localized("Installed, not loaded"), installed, remedy,
                          installedNotLoaded};
    }
    const Advice advice = access == FuseAccess::deviceDenied
                              ? advice::allowFuseDevice()
                              : advice::repairFuseHelper(m_facts->fuseHelper().value_or(""));
    return FuseResult{localized("Installed,"), installed,
                      adviceRemedy(localized("enable extension"), advice), stagedExtension};
}

} // namespace orvane
