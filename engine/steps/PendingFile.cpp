#include "engine/steps/PendingFile.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvane {

Result<PendingFile> PendingFile::create(const ItemPlace& place, mode_t mode, Passage passage)
{
    const int direct = passage == Passage::direct ? O_DIRECT : 0;
    return FileDescriptor::openAt(place.folder, place.name, O_WRONLY | O_CREAT | O_EXCL | direct,
                                  mode)
        .map([&](FileDescriptor file) { return PendingFile(place, std::move(file)); });
}

PendingFile::PendingFile(ItemPlace place, FileDescriptor file)
    : m_place(std::move(place))
    , m_file(StreamingFile::forWriting(std::move(file)))
{}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_place(std::move(other.m_place))
    , m_file(std::move(other.m_file))
    , m_isPending(std::exchange(other.m_isPending, false))
{}

PendingFile::~PendingFile()
{
    if (!m_isPending)
        return;
    // FUSE keeps a file that is removed while open under a hidden name.
    if (m_file.descriptor())
        std::ignore = m_file.close();
    ::unlinkat(m_place.folder, m_place.name.c_str(), 0);
}

Result<void> PendingFile::commit(const QVICopyFileMetadata& metadata)
{
    metadata.copyAttributes(m_file.descriptor());
    if (auto closed = m_file.close(); !closed)
        return closed;
    metadata.copyTimes(m_place);
    m_isPending = false;
    return {};
}

} // namespace orvane
