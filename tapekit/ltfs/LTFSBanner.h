#pragma once

#include "tapekit/ltfs/LTFSToolSearch.h"
#include "tapekit/ltfs/Vendors.h"

namespace orvane {

inline constexpr auto LTFSVersionPatternStringForIBM = "LTFS version (([0-9]{1,2}[.]?)+)";
inline constexpr auto LTFSVersionPatternStringForHP = ".HPE.*version (([0-9]{1,2}[.]?)+)";
inline constexpr auto LTFSVersionPatternStringForQuantum = "QUANTUM.*version (([0-9]{1,2}[.]?)+)";

/// Whose LTFS build it is.
struct LTFSVendor {
    std::optional<Vendor> supported;

    QString name() const { return supported ? nameOf(*supported) : "Unsupported"; }
};

/// What an ltfs tool answers when it is asked for its version.
struct LTFSBanner {
    bool hasStarted = false;
    QString output; ///< The system's complaint, where the tool has not started.

    LTFSVendor vendor() const;
    /// By the vendor's pattern, without a final dot; empty when there is none.
    QString version() const;
    /// The library for want of which the tool has not started, or an empty text.
    QString missingLibrary() const;
    bool lacksICU() const { return missingLibrary().startsWith("libicu"); }
};

/// Asks the tool that the search finds, in the environment that mounts have, and remembers the
/// answer. It may block, so it is not for the main thread.
LTFSBanner ltfsBanner(LTFSSearch search);

/// The last answer, however old. Never runs the tool.
std::optional<LTFSBanner> lastLTFSBanner(LTFSSearch search);

/// Makes ltfsBanner() ask again.
void expireLTFSBanners();

} // namespace orvane
