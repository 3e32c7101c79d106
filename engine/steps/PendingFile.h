#pragma once

#include "engine/steps/QVICopyFileMetadata.h"
#include "platform/StreamingFile.h"

namespace orvane {

/// Writes one new file at the destination. The file is removed again unless commit() succeeds;
/// since it is created exclusively, that never removes anything that was there before.
class PendingFile {
public:
    /// Fails with EEXIST when anything has that name, even a dangling link.
    static Result<PendingFile> create(const ItemPlace& place, mode_t mode,
                                      Passage passage = Passage::pageCache);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    ~PendingFile();

    const FileDescriptor& descriptor() const { return m_file.descriptor(); }
    Result<void> write(std::span<const std::byte> bytes) { return m_file.write(bytes); }

    /// LTFS reports a full tape as late as here.
    Result<void> commit(const QVICopyFileMetadata& metadata);

private:
    PendingFile(ItemPlace place, FileDescriptor file);

    ItemPlace m_place;
    StreamingFile m_file;
    bool m_isPending = true;
};

} // namespace orvane
