#pragma once

#include "tapekit/checks/Version.h"
#include "tapekit/ltfs/Vendors.h"

#include <functional>

// What all the checks have in common.

namespace orvane {

enum class Check { hardware, ltfs, fuse };
inline constexpr std::array kAllChecks{Check::hardware, Check::ltfs, Check::fuse};

enum class CheckState { initial, inProgress, passedWithWarnings, passed, failed };

constexpr bool isOK(std::optional<CheckState> state)
{
    return state == CheckState::passed || state == CheckState::passedWithWarnings;
}

constexpr bool noWarning(std::optional<CheckState> state)
{
    return state != CheckState::passedWithWarnings;
}

/// A remedy: the text of a link, and what a click on it does.
struct DownloadInfo {
    QString message;
    std::function<void()> action;
};

/// An installed component.
struct FrameworkInfo {
    enum class FrameWorkType { ltfs, icu, fuse };

    FrameWorkType frameWorkType;
    Version version;
    std::optional<Vendor> vendor; ///< For LTFS.
};

/// The verdict on a component. Without an error the check has passed.
template <typename CheckError>
struct ComponentResult {
    QString text;
    std::optional<FrameworkInfo> framework;
    std::optional<DownloadInfo> remedy;
    std::optional<CheckError> error;
};

} // namespace orvane
