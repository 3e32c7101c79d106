#include "engine/record/ContentSegments.h"

#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Queues.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace orvane {

namespace {

constexpr QVIFileInfoStruct kSkippedRecord{.status = FileStatus::Skipped};

} // namespace

ContentSegments::ContentSegments()
    : m_identifier(QRandomGenerator::system()->generate64())
{}

ContentSegments::~ContentSegments()
{
    remove(m_files);
}

std::string ContentSegments::contentSegmentBinariesDirectory()
{
    return joinPath(places::dataFolder(), ".TransferSegmentBinaries");
}

void ContentSegments::createContentSegmentBinariesDirectory()
{
    if (const auto created = createDirectories(contentSegmentBinariesDirectory()); !created)
        systemLog("ContentSegments can't create its folder: " + created.error().toString());
}

void ContentSegments::tearDownContentSegmentBinariesDirectory()
{
    if (const auto removed = removeRecursively(contentSegmentBinariesDirectory()); !removed)
        systemLog("ContentSegments can't remove its folder: " + removed.error().toString());
}

void ContentSegments::resetContentSegment()
{
    m_records.clear();
    m_records.reserve(kRecordsPerSegment);
    m_loadedIndex.reset();
}

Result<void> ContentSegments::saveContentSegment()
{
    const auto name = fmt::format("TransferInfoContent_{}_{}.bin", m_identifier, m_files.size());
    const auto path = joinPath(contentSegmentBinariesDirectory(), name);
    if (auto written = write(path); !written)
        return reported(written);
    m_loadedIndex = m_files.size();
    m_files.push_back({path, m_records.size()});
    return {};
}

Result<void> ContentSegments::loadContentSegmentAtIndex(std::size_t index)
{
    if (m_loadedIndex == index)
        return {};
    if (index >= m_files.size())
        return reported(posixFailure(ENOENT));

    resetContentSegment();
    if (auto loaded = read(m_files[index]); !loaded) {
        m_records.clear();
        return reported(loaded);
    }
    m_loadedIndex = index;
    return {};
}

Result<void> ContentSegments::updateContentSegment()
{
    if (!m_loadedIndex)
        return reported(posixFailure(ENOENT));

    const std::string& path = m_files[*m_loadedIndex].path;
    const auto temporary = joinPath(parentPath(path), ".temp_" + lastPathComponent(path));
    auto result = write(temporary);
    if (result) {
        result = checkSystemCall(::rename(temporary.c_str(), path.c_str()), temporary);
        if (!result)
            fmt::print("Error: unable to rename {}\n", temporary);
    }
    if (!result)
        ::unlink(temporary.c_str());
    return reported(result);
}

bool ContentSegments::enumerateCurrentContentSegment(const Block& block)
{
    bool stop = false;
    for (std::size_t index = 0; index < m_records.size() && !stop; ++index)
        block(m_records[index], index, stop);
    return stop;
}

bool ContentSegments::enumerateContentSegmentAtIndex(std::size_t index, bool save,
                                                     const Block& block)
{
    if (!loadContentSegmentAtIndex(index))
        return true;
    const bool stopped = enumerateCurrentContentSegment(block);
    return (save && !updateContentSegment()) || stopped;
}

bool ContentSegments::enumerateContent(const Block& block)
{
    return walkAllSegments(false, block);
}

bool ContentSegments::modifyContent(const Block& block)
{
    return walkAllSegments(true, block);
}

void ContentSegments::printContent()
{
    modifyContent([](QVIFileInfoStruct&, std::size_t, bool&) {});
}

ContentSegments::Sides ContentSegments::fetchSourceAndDestinationContent(
    const std::function<bool()>& shouldCancel,
    const std::function<bool(const QVIFileInfoStruct&)>& shouldSkip) const
{
    std::vector<const QVIFileInfoStruct*> entries;
    for (const auto& info : m_records) {
        if (shouldCancel())
            break;
        entries.push_back(shouldSkip(info) ? &kSkippedRecord : &info);
    }
    return {entries, entries};
}

std::string ContentSegments::pathOfLastItemInSpan()
{
    if (m_files.empty() || !loadContentSegmentAtIndex(m_files.size() - 1) || m_records.empty())
        return "<unknown>";
    return m_records.back().relativePath;
}

void ContentSegments::discardContent()
{
    m_records.clear();
    m_loadedIndex.reset();
    if (!m_files.empty())
        runInBackground([files = std::exchange(m_files, {})] { remove(files); });
}

void ContentSegments::remove(const std::vector<File>& files)
{
    for (const auto& file : files)
        ::unlink(file.path.c_str());
}

Result<void> ContentSegments::write(const std::string& path) const
{
    auto file = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!file)
        return failure(file.error());
    auto result = file->write(std::as_bytes(std::span(m_records)));
    if (result)
        result = file->close();
    if (!result)
        ::unlink(path.c_str());
    return result;
}

Result<void> ContentSegments::read(const File& segment)
{
    const auto file = FileDescriptor::open(segment.path, O_RDONLY);
    if (!file)
        return failure(file.error());
    m_records.resize(segment.recordCount);
    const auto bytes = std::as_writable_bytes(std::span(m_records));
    const auto count = file->read(bytes);
    if (!count)
        return failure(count.error());
    if (*count != bytes.size())
        return posixFailure(ENODATA, segment.path);
    return {};
}

Result<void> ContentSegments::reported(Result<void> result)
{
    if (!result)
        contentFailed(result.error());
    return result;
}

bool ContentSegments::walkAllSegments(bool save, const Block& block)
{
    for (std::size_t index = 0; index < m_files.size(); ++index) {
        if (enumerateContentSegmentAtIndex(index, save, block))
            return true;
    }
    return false;
}

} // namespace orvane
