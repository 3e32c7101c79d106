#pragma once

#include "platform/FileDescriptor.h"

#include <string>
#include <vector>

// Whole-file operations on byte paths, for any thread. Where a function takes `base`, relative
// paths start at that open folder.

namespace orvane {

Result<struct stat> linkStatus(const std::string& path, int base = AT_FDCWD);
Result<std::string> readLink(const std::string& path, int base = AT_FDCWD);

/// The absolute path with all links resolved.
Result<std::string> resolvedPath(const std::string& path);

/// True for a dangling link too.
bool itemExists(const std::string& path);

/// True for a link to a folder too.
bool isDirectory(const std::string& path);
bool isSymbolicLinkAtURL(const std::string& path);

/// True for a folder with fewer than two entries: one stray hidden file does not count.
bool isEmptyDirectoryAtURL(const std::string& path);

/// The folder's names, sorted by bytes.
Result<std::vector<std::string>> listDirectory(const std::string& path);

Result<std::string> readFile(const std::string& path);

/// Makes the folder's entries last through a power cut: what was renamed into it stays.
Result<void> syncFolder(const std::string& folder);

/// How a record is put in place: over what is there, or only where nothing is (EEXIST).
enum class Replacing { no, yes };

/// Puts the whole file `from` at `to` in one step and syncs the folder, so that a record once said
/// to be in place is there after a power cut too. `from` is on disk already.
Result<void> renameIntoPlace(const std::string& from, const std::string& to, Replacing replacing);

/// Replaces the file in one step, so that a reader or a crash finds the old content or the new.
/// The folder is synced as by renameIntoPlace().
Result<void> writeFileAtomically(const std::string& path, std::string_view content,
                                 mode_t mode = 0644);

/// The same with the content of the file `from`, which is copied a piece at a time.
Result<void> copyFileAtomically(const std::string& from, const std::string& path,
                                mode_t mode = 0644);

/// Fails with EEXIST when `to` is taken, also where the file system has no flag for that.
Result<void> renameWithoutReplacing(const std::string& from, const std::string& to,
                                    int base = AT_FDCWD);

/// Swaps the two items' names in one step. Fails with ENOTSUP where the file system cannot.
Result<void> exchangeNames(const std::string& one, const std::string& other, int base = AT_FDCWD);

/// Creates `path` and the folders above it. Fails unless `path` is a folder afterwards.
Result<void> createDirectories(const std::string& path, mode_t mode = 0755);

/// Removes a file or a whole folder of our own. It follows no link and enters no other file system,
/// so a tape mounted below is safe. A missing item is no error.
Result<void> removeRecursively(const std::string& path);

/// Creates `path` and the folders above it with mode 0700. Returns 0 or an errno value; whatever
/// is in the way counts as existing.
int qvl_createIntermediateDirectories(const std::string& path);

using DirectoryVisitor =
    std::function<void(const std::string& path, const struct stat& status, bool& stop)>;

/// Visits everything below `path` in the order of the paths, passing over what cannot be read.
void qvl_enumerateDirectory(const std::string& path, const DirectoryVisitor& visit);

} // namespace orvane
