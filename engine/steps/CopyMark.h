#pragma once

#include "Core/QVCChecksum.h"
#include "engine/steps/FolderCursor.h"

namespace orvane {

/// What a copy says of itself, in one extended attribute that LTFS keeps in its index: that this
/// program began it and has not read it back, or, on a tape, the checksum with which it was read
/// back. Files from other writers carry neither, and are judged by name, size and date alone.
/// Plain functions for any thread; each call waits for the volume.
namespace copyMark {

/// Travels with no file: it is about the copy, not the content.
inline constexpr std::string_view kAttributeName = "user.orvane.checksum";

struct Mark {
    /// `unreadable`: the attribute was there, or may have been, but could not be read.
    enum class Kind { none, unverified, verified, unreadable };

    Kind kind = Kind::none;
    QString checksumName; ///< For a verified copy, as ChecksumClass::name has it.
    QString checksum;     ///< Likewise, as ChecksumClass::stringForValue() writes it.
};

/// Set on a new file before its first byte, so that any index that holds the file holds the mark.
Result<void> markUnverified(const FileDescriptor& file);
/// Replaces the mark once the copy has been read back and matched its source.
Result<void> markVerified(const ItemPlace& place, const ChecksumClass& checksumClass,
                          const QString& checksum);
/// The same through a descriptor that is open on the copy, which costs the volume no lookup.
Result<void> markVerified(const FileDescriptor& file, const ChecksumClass& checksumClass,
                          const QString& checksum);
/// Takes back a mark of a copy that turned out not to have been read back after all.
Result<void> markUnverified(const ItemPlace& place);

/// For a copy on a disk: once it is read back it is the user's file like any other.
Result<void> removeMark(const ItemPlace& place);

/// A value that says nothing known counts as unverified.
Mark markOf(const std::string& path);
Mark markOf(const ItemPlace& place);

} // namespace copyMark
} // namespace orvane
