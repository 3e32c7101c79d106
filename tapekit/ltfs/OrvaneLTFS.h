#pragma once

#include "tapekit/ltfs/LTFSToolSearch.h"

#include <QString>

#include <functional>

namespace orvane {

class UserDefaults;

inline const QString kPreferVendorLTFSKey = "PreferVendorLTFS";

/// Our own LTFS build, or the ordinary installation that stands in for it: where it is, whether it
/// can be used, and why not. It keeps no state, and any thread may ask it.
class OrvaneLTFS {
public:
    enum class DisabledReason {
        optedOutByUser,
        ltfsBinaryMissing,
        mkltfsBinaryMissing,
        ltfsckBinaryMissing,
        macFUSEFrameworkMissing, ///< There is no fusermount3.
    };

    /// Answers whether a program is installed at a path.
    using FileTest = std::function<bool(const std::string& path)>;

    static const OrvaneLTFS& shared();
    OrvaneLTFS(const UserDefaults& userDefaults, FileTest isInstalled);

    static QString name() { return "LTFS"; }
    static std::string basePath();
    static std::string ltfsPath();
    static std::string mkltfsPath();
    static std::string ltfsckPath();
    static QString description(DisabledReason reason);

    bool optOut() const;
    std::optional<DisabledReason> disabledReason() const;
    bool enabled() const { return !disabledReason(); }

    /// From ltfsBanner(), enabled or not, so it may block. "Unknown" when it tells none.
    static QString version();
    static QString versionFromToolOutput(const QString& output);

private:
    const UserDefaults& m_userDefaults;
    FileTest m_isInstalled;
};

} // namespace orvane
