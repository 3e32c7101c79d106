#pragma once

#include "platform/FileDescriptor.h"

#include <string>

namespace orvane {

/// A new text file, written through a buffer by one thread. It remembers the first write error, so
/// that a writer appends without checking and learns the outcome from close().
///
/// A record is written as a draft and published whole: a kill leaves the draft, hidden and named
/// for the record, and never a part of the record under its own name.
class LogFile {
public:
    /// Creates the file at `path` or, when that is taken, at the path with " 2", " 3", ... before
    /// its extension.
    static Result<LogFile> create(const std::string& path);

    /// A hidden file in `folder`, for publishAs() or replace().
    static Result<LogFile> createDraftIn(const std::string& folder);
    /// A hidden file beside `path` whose name holds the name of `path`, for publishAs(path).
    static Result<LogFile> createDraftFor(const std::string& path);

    /// Every draft's name begins so, also when it is left by a run that was killed.
    static constexpr std::string_view kDraftPrefix = ".orvane-draft";
    static bool isDraftName(std::string_view name) { return name.starts_with(kDraftPrefix); }
    /// The name of the record that the draft was written for, without its extension; empty when
    /// the draft does not say.
    static std::string recordNameOfDraft(std::string_view draftName);
    /// Moves `from` to the first free one of `stem` and `suffix` joined, or with " 2", " 3", ...
    /// between them, and returns it. The folder is synced.
    static Result<std::string> renameToFreeName(const std::string& from, const std::string& stem,
                                                std::string_view suffix);

    LogFile(LogFile&&) = default;
    ~LogFile();

    const std::string& path() const { return m_path; }
    const FileDescriptor& descriptor() const { return m_file; }

    void append(std::string_view bytes);
    void append(const QString& text) { append(std::string_view(text.toStdString())); }
    Result<void> close();

    /// Closes a draft and gives it the first free name, chosen as by create(). Once it returns,
    /// the record stays under that name, also through a power cut.
    Result<void> publishAs(const std::string& path);

    /// Closes a draft and puts it in the place of whatever file is at `path`, as for good.
    Result<void> replace(const std::string& path);
    /// The same without waiting for the disk, for a record whose next state may as well be lost
    /// in a power cut: a kill leaves the old one or this one whole, but a power cut may leave the
    /// old one, this one, or a part of this one.
    Result<void> replaceForNow(const std::string& path);

    /// Closes a draft that cannot be finished and leaves it, with what it holds, for the next
    /// start to keep as cut off.
    void keepAsCutOff();

private:
    LogFile(FileDescriptor file, std::string path);

    static Result<LogFile> createNumbered(const std::string& stem, std::string_view suffix);
    static Result<LogFile> createDraft(const std::string& path);

    void flush();
    Result<void> syncForGood();
    Result<void> settle(const Result<std::string>& finalPath);

    FileDescriptor m_file;
    std::string m_path;
    std::string m_buffer;
    Result<void> m_outcome;
    bool m_isDraft = false;
};

} // namespace orvane
