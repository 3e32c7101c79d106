#pragma once

#include "platform/Error.h"

#include <string>

// How the earlier versions of a tape's catalogue are named.

namespace orvane::catalog {

inline const std::string kHistoryExtension = "history";

/// The folder beside a catalogue that holds its earlier versions.
std::string historyPath(const std::string& catalogPath);
bool isHistoryPath(const std::string& path);

/// The folder beside the catalogue in which its versions are made (kUnfinishedVersionsName).
std::string unfinishedVersionsPath(const std::string& catalogPath);

/// The item's modification time as "yyyyMMddHHmmss", in local time.
Result<std::string> timestamp(const std::string& path);

/// A path in `history` that is not taken: "<name>.<stamp>", then with " 2", " 3" and so on.
std::string freeVersionPath(const std::string& history, const std::string& name,
                            const std::string& stamp);

} // namespace orvane::catalog
