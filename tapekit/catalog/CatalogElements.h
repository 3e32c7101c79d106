#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include "platform/Directory.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/content/QVTLTFSFileItem.h"

// The single steps of writing a catalogue. Names and links come from a tape that anyone may have
// written, so every step works inside an open folder and follows no link.

namespace orvane::catalog {

/// Opens a folder at or below the catalogue root by its path.
enum class Missing { Fail, Create };
Result<Directory> openFolder(const std::string& path, Missing missing);

Result<Directory> createFolder(const Directory& parent, const std::string& name);

/// An empty file, in place of any file or link of that name.
Result<void> createPlaceholder(const Directory& parent, const std::string& name);

/// A link with the target of the one at `tapePath`; none when that cannot be read.
Result<void> copyLink(const Directory& parent, const std::string& name,
                      const std::string& tapePath);

// A tape item is a node of the tree or of a snapshot of it.

/// Whether a tape item can have an element: its name is one component, and it could be read. Logs
/// why not.
template <typename TapeItem>
bool canMirror(const TapeItem& item);

/// The element of a tape item that is no folder, without its times. Logs why none is made.
template <typename TapeItem>
bool createLeaf(const TapeItem& item, const Directory& parent);

/// Sets the access and modification times, in whole seconds.
Result<void> setTimes(const Directory& parent, const std::string& name, const struct stat& status);

/// Writes "QVLCatalogManager <what>: <error>" to the system log.
void logFailure(const QString& what, const Error& error);

} // namespace orvane::catalog
