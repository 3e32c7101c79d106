#include "engine/logs/LogFile.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <tuple>

#include <sys/file.h>
#include <unistd.h>

namespace orvane {

namespace {

constexpr std::size_t kBufferSize = 256 << 10;
/// Room for the prefix, its blank and the " 99999" of a taken name.
constexpr std::size_t kLongestRecordNameInDraft =
    NAME_MAX - LogFile::kDraftPrefix.size() - std::string_view("  99999").size();

/// Offers `path`, then the path with " 2", " 3", ... until `take` finds one that does not exist.
template <typename Take>
Result<std::string> takeFreePath(const std::string& path, Take take)
{
    std::string candidate = path;
    for (int counter = 2;; ++counter) {
        const auto taken = take(candidate);
        if (taken)
            return candidate;
        if (!taken.error().isPosix(EEXIST))
            return failure(taken.error());
        candidate = path + ' ' + std::to_string(counter);
    }
}

} // namespace

LogFile::LogFile(FileDescriptor file, std::string path)
    : m_file(std::move(file))
    , m_path(std::move(path))
{}

LogFile::~LogFile()
{
    if (m_isDraft && m_file)
        ::unlink(m_path.c_str());
}

Result<LogFile> LogFile::create(const std::string& path)
{
    FileDescriptor file;
    const auto open = [&](const std::string& candidate) {
        return FileDescriptor::open(candidate, O_WRONLY | O_CREAT | O_EXCL)
            .map([&](FileDescriptor opened) { file = std::move(opened); });
    };
    return takeFreePath(path, open).map([&](std::string created) {
        return LogFile(std::move(file), std::move(created));
    });
}

Result<LogFile> LogFile::createDraftIn(const std::string& folder)
{
    auto draft = create(joinPath(folder, ".orvane-draft"));
    if (draft)
        draft->m_isDraft = true;
    return draft;
}

Result<LogFile> LogFile::createDraftFor(const std::string& path)
{
    const std::string name(
        truncatedUtf8(pathWithoutExtension(lastPathComponent(path)), kLongestRecordNameInDraft));
    auto draft = create(joinPath(parentPath(path), std::string(kDraftPrefix) + ' ' + name));
    if (draft) {
        draft->m_isDraft = true;
        // Held until the draft is closed, also by a kill: a draft that nobody holds was cut off.
        // A file system without locks leaves that to the order of things at start-up.
        std::ignore = ::flock(draft->m_file.get(), LOCK_EX | LOCK_NB);
    }
    return draft;
}

std::string LogFile::recordNameOfDraft(std::string_view draftName)
{
    if (!isDraftName(draftName) || draftName.size() <= kDraftPrefix.size() + 1
        || draftName[kDraftPrefix.size()] != ' ')
        return {};
    return std::string(draftName.substr(kDraftPrefix.size() + 1));
}

void LogFile::append(std::string_view bytes)
{
    m_buffer += bytes;
    if (m_buffer.size() >= kBufferSize)
        flush();
}

void LogFile::flush()
{
    if (m_outcome)
        m_outcome = m_file.write(m_buffer);
    m_buffer.clear();
}

Result<void> LogFile::close()
{
    flush();
    const auto closed = m_file.close();
    return m_outcome ? closed : m_outcome;
}

Result<void> LogFile::closeForGood()
{
    flush();
    // On disk before it has its name, so that not even a power cut leaves a part under that name.
    // A file system that cannot sync says so; what it holds is then as safe as it gets.
    if (m_outcome && ::fsync(m_file.get()) < 0 && errno != EINVAL && errno != ENOSYS
        && errno != ENOTSUP)
        m_outcome = posixFailure(errno, m_path);
    return close();
}

Result<std::string> LogFile::renameToFreeName(const std::string& from, const std::string& path)
{
    return takeFreePath(path, [&from](const std::string& candidate) {
        return renameWithoutReplacing(from, candidate);
    });
}

Result<void> LogFile::publishAs(const std::string& path)
{
    return settle(closeForGood().and_then([&] { return renameToFreeName(m_path, path); }));
}

Result<void> LogFile::replace(const std::string& path)
{
    return settle(closeForGood().and_then([&] {
        return checkSystemCall(std::rename(m_path.c_str(), path.c_str()), path).map([&] {
            return path;
        });
    }));
}

Result<void> LogFile::settle(const Result<std::string>& finalPath)
{
    if (!finalPath) {
        ::unlink(m_path.c_str());
        return failure(finalPath.error());
    }
    m_path = *finalPath;
    return {};
}

} // namespace orvane
