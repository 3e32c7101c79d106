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

/// Offers `stem` and `suffix` joined, then with " 2", " 3", ... between them, until `take` finds
/// a name that does not exist. The number comes before the extension, so that a taken name keeps
/// it and is listed with the others of its kind.
template <typename Take>
Result<std::string> takeFreePath(const std::string& stem, std::string_view suffix, Take take)
{
    std::string candidate = stem + std::string(suffix);
    for (int counter = 2;; ++counter) {
        const auto taken = take(candidate);
        if (taken)
            return candidate;
        if (!taken.error().isPosix(EEXIST))
            return failure(taken.error());
        candidate = stem + ' ' + std::to_string(counter) + std::string(suffix);
    }
}

/// The path split before its extension, dot included; a name without one is all stem.
std::pair<std::string, std::string> stemAndSuffix(const std::string& path)
{
    const std::string extension = pathExtension(path);
    if (extension.empty())
        return {path, {}};
    return {path.substr(0, path.size() - extension.size() - 1), '.' + extension};
}

/// A file with no name yet, locked, so that it is never seen unlocked under a name; empty where
/// the file system cannot make one.
FileDescriptor lockedNamelessFileIn(const std::string& folder)
{
    auto file = FileDescriptor::open(folder.empty() ? "." : folder, O_TMPFILE | O_WRONLY);
    if (!file || ::flock(file->get(), LOCK_EX | LOCK_NB) < 0)
        return {};
    return std::move(*file);
}

/// Gives the nameless file `file` the name `path`; fails with EEXIST when that is taken.
Result<void> linkNameless(const FileDescriptor& file, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    return checkSystemCall(
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW), path);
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
    const auto [stem, suffix] = stemAndSuffix(path);
    return createNumbered(stem, suffix);
}

Result<LogFile> LogFile::createNumbered(const std::string& stem, std::string_view suffix)
{
    FileDescriptor file;
    const auto open = [&](const std::string& candidate) {
        return FileDescriptor::open(candidate, O_WRONLY | O_CREAT | O_EXCL)
            .map([&](FileDescriptor opened) { file = std::move(opened); });
    };
    return takeFreePath(stem, suffix, open).map([&](std::string created) {
        return LogFile(std::move(file), std::move(created));
    });
}

Result<LogFile> LogFile::createDraftIn(const std::string& folder)
{
    return createDraft(joinPath(folder, std::string(kDraftPrefix)));
}

Result<LogFile> LogFile::createDraftFor(const std::string& path)
{
    const std::string name(
        truncatedUtf8(pathWithoutExtension(lastPathComponent(path)), kLongestRecordNameInDraft));
    return createDraft(joinPath(parentPath(path), std::string(kDraftPrefix) + ' ' + name));
}

Result<LogFile> LogFile::createDraft(const std::string& path)
{
    // Held from before it has its name until it has its final one, also by a kill: a draft that
    // nobody holds was cut off, and a start-up elsewhere never finds one that is being made.
    FileDescriptor nameless = lockedNamelessFileIn(parentPath(path));
    const bool isLocked = static_cast<bool>(nameless);
    auto draft = isLocked ? takeFreePath(path, {},
                                         [&](const std::string& candidate) {
                                             return linkNameless(nameless, candidate);
                                         })
                                .map([&](std::string named) {
                                    return LogFile(std::move(nameless), std::move(named));
                                })
                          : createNumbered(path, {});
    if (!draft)
        return draft;
    draft->m_isDraft = true;
    // Where the file system makes no nameless files, the draft is locked as soon as it can be;
    // one without locks leaves that to the order of things at start-up.
    if (!isLocked)
        std::ignore = ::flock(draft->m_file.get(), LOCK_EX | LOCK_NB);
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

Result<void> LogFile::syncForGood()
{
    flush();
    // On disk before it has its name, so that not even a power cut leaves a part under that name.
    // A file system that cannot sync says so; what it holds is then as safe as it gets.
    if (m_outcome && ::fsync(m_file.get()) < 0 && errno != EINVAL && errno != ENOSYS
        && errno != ENOTSUP)
        m_outcome = posixFailure(errno, m_path);
    return m_outcome;
}

Result<std::string> LogFile::renameToFreeName(const std::string& from, const std::string& stem,
                                              std::string_view suffix)
{
    return takeFreePath(stem, suffix, [&from](const std::string& candidate) {
        return renameIntoPlace(from, candidate, Replacing::no);
    });
}

Result<void> LogFile::publishAs(const std::string& path)
{
    const auto name = stemAndSuffix(path);
    return settle(
        syncForGood().and_then([&] { return renameToFreeName(m_path, name.first, name.second); }));
}

Result<void> LogFile::replace(const std::string& path)
{
    return settle(syncForGood().and_then(
        [&] { return renameIntoPlace(m_path, path, Replacing::yes).map([&] { return path; }); }));
}

Result<void> LogFile::replaceForNow(const std::string& path)
{
    flush();
    return settle(m_outcome.and_then([&]() -> Result<std::string> {
        if (::rename(m_path.c_str(), path.c_str()) != 0)
            return posixFailure(errno, path);
        return path;
    }));
}

void LogFile::keepAsCutOff()
{
    flush();
    std::ignore = m_file.close();
    m_isDraft = false;
}

Result<void> LogFile::settle(const Result<std::string>& finalPath)
{
    // The draft stays locked until it has its name: closed any earlier, it would look cut off.
    if (!finalPath) {
        ::unlink(m_path.c_str());
        std::ignore = m_file.close();
        return failure(finalPath.error());
    }
    m_path = *finalPath;
    return m_file.close();
}

} // namespace orvane
