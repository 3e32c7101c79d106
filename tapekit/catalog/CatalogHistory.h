#pragma once

#include "platform/Error.h"
#include "tapekit/catalog/CatalogFaults.h"

#include <string>

// How the earlier versions of a tape's catalogue are named.

namespace orvane::catalog {

inline const std::string kHistoryExtension = "history";

/// The folder beside a catalogue that holds its earlier versions.
std::string historyPath(const std::string& catalogPath);
bool isHistoryPath(const std::string& path);

/// The folder beside the catalogue in which its versions are made (kUnfinishedVersionsName).
std::string unfinishedVersionsPath(const std::string& catalogPath);

/// Moves `folder`, a whole state of the catalogue at `catalogPath`, into that catalogue's history
/// under the first free name of `stamp`, making the hidden history when there is none. Returns the
/// version's path. Fails with EXDEV when the history is on another file system.
Result<std::string> keepInHistory(const std::string& folder, const std::string& catalogPath,
                                  const std::string& stamp, WriteFaults* faults = nullptr);

/// The item's modification time as "yyyyMMddHHmmss", in local time.
Result<std::string> timestamp(const std::string& path);

/// A path in `history` that is not taken: "<name>.<stamp>", then with " 2", " 3" and so on.
std::string freeVersionPath(const std::string& history, const std::string& name,
                            const std::string& stamp);

} // namespace orvane::catalog
