#pragma once

#include "tapekit/checks/Version.h"
#include "tapekit/ltfs/Vendors.h"

class QJsonObject;

namespace orvane {

/// From this system version on, the manifest's second FUSE entry applies.
inline constexpr int kSystemVersionOfSecondFuse = 26;

/// The dependency manifest: the latest version of everything that tape work needs. A new value
/// holds the built-in versions.
struct Versions {
    static constexpr auto kPath = "/external/orvane/dependencies";
    static constexpr auto kCacheFileName = "wqx-versions.json";

    static Versions fallback() { return {}; }
    /// Nothing unless every entry is there and valid.
    static std::optional<Versions> fromJson(const QJsonObject& object);

    const Version& latestLTFS(Vendor vendor) const;
    const Version& latestICU(Vendor vendor) const;
    const Version& latestHba(Atto driver) const;
    const Version& latestArecaHba(Areca driver) const;
    const Version& latestFuse(int systemVersion) const;

    bool operator==(const Versions&) const = default;

    Version latestICUForHPE = Version::literal("50.1.2");
    Version latestICUForIBM = Version::literal("4.8.1.1");
    Version latestICUForQuantum = Version::literal("4.8.1.1");
    Version latestLTFSForHPE = Version::literal("3.5.0");
    Version latestLTFSForIbm = Version::literal("2.4.5.0");
    Version latestLTFSForQuantum = Version::literal("2.4.0.2");
    Version latestHbaForAtto = Version::literal("2.69.0");
    Version latestHbaForAttoGT = Version::literal("1.06.0");
    Version latestHbaForArecaIntel = Version::literal("2.0.7");
    Version latestHbaForArecaAppleSilicon = Version::literal("2.0.7");
    Version latestHbaForArecaIntel1886 = Version::literal("1.4.7");
    Version latestHbaForArecaAppleSilicon1886 = Version::literal("1.4.7");
    // The interface that our file systems are written against.
    Version latestMacFUSE = Version::literal("3.5.0");
    Version latestMacOS26MacFUSE = Version::literal("3.5.0");
};

} // namespace orvane
