#pragma once

// Private to its folder: a catalogue is written only through its TapeCatalog, which keeps the
// versions whole.

#include "platform/Directory.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/content/QVTLTFSFileItem.h"

#include <optional>

// The single steps of writing a catalogue. Names and links come from a tape that anyone may have
// written, so every step works inside an open folder and follows no link. Each that makes an
// element meets the faults that it is given, when it is given any.

namespace orvane::catalog {

/// Opens a folder at or below the catalogue root by its path.
enum class Missing { Fail, Create };
Result<Directory> openFolder(const std::string& path, Missing missing);

/// What a name that is taken already in the folder means to the write that makes an element.
enum class Taken {
    /// The folder held elements before the write: a folder of that name is used, and a file or
    /// link gives way to a new file.
    Replace,
    /// The write made the folder and alone adds to it, one element for each name of the tape: a
    /// name that is taken is one that the catalogue's disk does not tell from another of the
    /// tape's (by case, or by the form of its accents), and the element stays unmade, so that no
    /// two of the tape's items become one.
    NameMet,
};

Result<Directory> createFolder(const Directory& parent, const std::string& name,
                               WriteFaults* faults = nullptr, Taken taken = Taken::Replace);

/// An empty file.
Result<void> createPlaceholder(const Directory& parent, const std::string& name,
                               WriteFaults* faults = nullptr, Taken taken = Taken::Replace);

/// A link with the target of the one at `tapePath`; none when that cannot be read, nor where the
/// name is taken.
Result<void> copyLink(const Directory& parent, const std::string& name, const std::string& tapePath,
                      WriteFaults* faults = nullptr, Taken taken = Taken::Replace);

// A tape item is a node of the tree or of a snapshot of it.

/// Why a tape item can have no element, when it cannot: its name is more than one component, or
/// it could not be read. Logs it.
template <typename TapeItem>
std::optional<Error> whyNotMirrored(const TapeItem& item);

template <typename TapeItem>
bool canMirror(const TapeItem& item)
{
    return !whyNotMirrored(item);
}

/// The element of a tape item that is no folder, without its times. Logs why none is made.
template <typename TapeItem>
Result<void> createLeaf(const TapeItem& item, const Directory& parent, WriteFaults* faults,
                        Taken taken);

/// The item and the items below it, those that the tape could not read included.
template <typename TapeItem>
std::size_t itemsIn(const TapeItem& item);

/// The item's path below `root`, a folder that holds it, as its element is named there.
template <typename TapeItem>
std::string elementPath(const TapeItem& item, const TapeItem& root);

/// Sets the access and modification times, in whole seconds.
Result<void> setTimes(const Directory& parent, const std::string& name, const struct stat& status);

/// Writes "QVLCatalogManager <what>: <error>" to the system log.
void logFailure(const QString& what, const Error& error);

} // namespace orvane::catalog
