#pragma once

#include "engine/steps/FolderCursor.h"

#include <array>

namespace orvane {

/// What travels with an item besides its content: `user.*` attributes, the mode and the times.
/// A plain value, so that one thread can read it and another apply it. Owners are never copied.
///
/// Whatever the destination cannot hold is left out: an item never fails over its metadata.
class QVICopyFileMetadata {
public:
    QVICopyFileMetadata() = default;
    explicit QVICopyFileMetadata(const struct stat& status);

    static Result<QVICopyFileMetadata> read(const FileDescriptor& source,
                                            bool hasExtendedAttributes);
    /// The same, with the status that the source had when it was opened.
    static QVICopyFileMetadata read(const FileDescriptor& source, const struct stat& status,
                                    bool hasExtendedAttributes);

    /// The mode to create the copy with, so that the umask applies. Its owner can write to it.
    mode_t creationMode() const;

    /// Sets the extended attributes, then takes away a write permission that the source lacks.
    bool copyAttributes(const FileDescriptor& destination) const;

    /// Call this last and after closing: duplicate detection depends on the times.
    bool copyTimes(const ItemPlace& destination) const;

    /// Opens an item to everyone.
    static bool directoryToReadWrite(const std::string& path);

private:
    struct Attribute {
        std::string name;
        std::string value;
    };

    void readAttributes(int descriptor);

    mode_t m_mode = 0;
    std::array<timespec, 2> m_times{};
    std::vector<Attribute> m_attributes;
};

} // namespace orvane
