#pragma once

#include "tapekit/checks/Check.h"
#include "tapekit/checks/SystemFacts.h"
#include "tapekit/checks/Versions.h"

namespace orvane {

enum class FuseError {
    notFound,
    versionNotValid,
    criticalUpdateNeeded,
    installedNotLoaded,
    stagedExtension, ///< It is all there, but this user may not use it.
    dependenciesNotFound,
};

QString errorDescription(FuseError error);

using FuseResult = ComponentResult<FuseError>;

/// Finds out whether FUSE is installed, recent enough and usable. It keeps no state; copies may go
/// to any thread. Its questions wait for tools and volumes, so they are not for the main thread.
class FuseCheck {
public:
    explicit FuseCheck(SystemFactsPtr facts);

    FuseResult performFUSECheck(const Versions& versions) const;

    tl::expected<void, FuseError> isFuseFound() const;
    std::optional<Version> installedMacFUSEVersion() const;
    std::vector<Drive> macFuseMounts() const;

    /// Asks the user, and runs the action, on any thread, once every volume is ejected. With no
    /// volumes there is nothing to ask.
    void ejectFuseMountsWarning(const std::vector<Drive>& mounts,
                                const std::function<void()>& actionWhenCompleted) const;

private:
    std::optional<FuseResult> findVersionProblem(const FrameworkInfo& installed,
                                                 const Versions& versions) const;
    std::optional<FuseResult>
    findAccessProblem(const std::optional<FrameworkInfo>& installed) const;

    SystemFactsPtr m_facts;
};

} // namespace orvane
