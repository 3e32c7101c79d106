#pragma once

#include "platform/Error.h"

#include <optional>
#include <string>
#include <vector>

namespace orvane {

/// Moves the catalogues of earlier versions, with their histories, from the legacy folder to the
/// factory location, and then retires that folder. Made for one run at start-up, off the main
/// thread. A failure is logged and the run goes on.
class QVLCatalogRecreator {
public:
    void recreateCatalogs();
    /// Removes the legacy folder when only folders are left in it. Otherwise hides it under another
    /// name, unless there was an error: then the next start tries again.
    void removeLegacyCatalogs();

    /// The last failure of recreateCatalogs().
    const std::optional<Error>& error() const { return m_error; }

    static std::string legacyCatalogFolder();
    static std::string applicationSupportDirectory();

private:
    void recreateCatalogFromLegacyFolder();
    void moveCatalogs(const std::vector<std::string>& folders, const std::string& target);
    void addHistoryFrom(const std::string& legacyCatalog, const std::string& newCatalog);
    void moveAsVersion(const std::string& legacyCatalog, const std::string& history);
    void moveVersions(const std::string& legacyHistory, const std::string& history);
    void moveIntoHistory(const std::string& from, const std::string& to);

    static bool containsEmptyDirectories(const std::string& path);
    static Result<std::string> timestampForPath(const std::string& path);
    static bool shouldSkipName(const std::string& name);

    /// Logs and records the failure, if it is one. Returns whether the result is good.
    template <typename T>
    bool check(const Result<T>& result, const QString& what);

    std::optional<Error> m_error;
};

} // namespace orvane
