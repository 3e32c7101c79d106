#include "engine/logs/CutOffRecords.h"

#include "engine/logs/LogFile.h"
#include "engine/logs/LogTexts.h"
#include "engine/logs/QVLLogInfo.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Program.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <tuple>

#include <sys/file.h>
#include <sys/stat.h>

namespace orvane {

namespace {

constexpr std::string_view kCutOff = " - Cut Off";
constexpr std::string_view kNote =
    "\n\n-- Cut off --\nOrvane ended while it was writing this log. The log stops here: the items "
    "that should follow are missing.\n";
// A log is written again when its outcome changes after it was put in place; that copy is cut off
// while the log as first written stands whole beside it.
constexpr std::string_view kAmendmentNote =
    "\n\n-- Cut off --\nOrvane ended while it was writing this log again with the outcome above. "
    "The log stops here; the log as first written is whole, under its own name, with the outcome "
    "it had then.\n";

struct RecordFolder {
    std::string path;
    QString kind;
    QString logName;
    std::string extension;
    bool takesNote;
};

/// The cut-off name of the record without its extension, with room for that and the " 99999" of a
/// taken name.
std::string keptStem(const std::string& draftName, const RecordFolder& folder)
{
    std::string name = LogFile::recordNameOfDraft(draftName);
    if (name.empty())
        name = safeFileName(program::displayName() + ' ' + folder.kind, NAME_MAX);
    const std::size_t room =
        NAME_MAX - kCutOff.size() - folder.extension.size() - std::string_view(". 99999").size();
    return std::string(truncatedUtf8(name, room)) + std::string(kCutOff);
}

/// The draft, unless a running Orvane is writing it still, as a program that ends as the next
/// starts may be.
std::optional<FileDescriptor> openUnlessHeld(const std::string& path)
{
    auto file = FileDescriptor::open(path, O_WRONLY | O_APPEND | O_NOFOLLOW);
    if (!file || (::flock(file->get(), LOCK_EX | LOCK_NB) < 0 && errno == EWOULDBLOCK))
        return std::nullopt;
    // A writer lets go of its draft once it has put it in place, and may have made a new one
    // under the same name since: the file that was opened must be the one that bears the name.
    const auto opened = file->status();
    const auto named = linkStatus(path);
    if (!opened || !named || opened->st_dev != named->st_dev || opened->st_ino != named->st_ino)
        return std::nullopt;
    return std::move(*file);
}

/// The record that the draft was to replace, when one stands under its name: the draft was a log
/// written again, not the first.
std::optional<std::string> recordRewrittenBy(const RecordFolder& folder,
                                             const std::string& draftName)
{
    const std::string name = LogFile::recordNameOfDraft(draftName);
    if (name.empty())
        return std::nullopt;
    const std::string record = name + '.' + folder.extension;
    const auto status = linkStatus(joinPath(folder.path, record));
    if (!status || !S_ISREG(status->st_mode))
        return std::nullopt;
    return record;
}

void keepDraftsIn(const RecordFolder& folder, std::vector<std::string>& kept)
{
    for (const std::string& name :
         listDirectory(folder.path).value_or(std::vector<std::string>())) {
        if (!LogFile::isDraftName(name))
            continue;
        const std::string draft = joinPath(folder.path, name);
        const auto status = linkStatus(draft);
        if (!status || !S_ISREG(status->st_mode))
            continue;
        const auto file = openUnlessHeld(draft);
        if (!file)
            continue;
        const auto rewritten = folder.takesNote ? recordRewrittenBy(folder, name) : std::nullopt;
        // A failure to add the note leaves the name to say it.
        if (folder.takesNote)
            std::ignore = file->write(rewritten ? kAmendmentNote : kNote);
        const auto renamed = LogFile::renameToFreeName(
            draft, joinPath(folder.path, keptStem(name, folder)), '.' + folder.extension);
        if (!renamed) {
            sendLogMessage(
                QString("%1 - ERROR: '%2' was cut off when Orvane ended and cannot be "
                        "kept under a name of its own: %3")
                    .arg(folder.logName, printableName(name), renamed.error().toString()));
            continue;
        }
        const QString said =
            rewritten
                ? QString("%1 - Cut off when Orvane ended, while the %2 '%3' was written again "
                          "with a new outcome. That log is whole as first written; the copy "
                          "is kept, incomplete, as '%4'")
                      .arg(folder.logName, folder.kind.toLower(), printableName(*rewritten),
                           printableName(lastPathComponent(*renamed)))
                : QString("%1 - Cut off when Orvane ended, before the %2 was whole. It is "
                          "kept, incomplete, as '%3'")
                      .arg(folder.logName, folder.kind.toLower(),
                           printableName(lastPathComponent(*renamed)));
        sendLogMessage(said);
        kept.push_back(*renamed);
    }
}

} // namespace

std::vector<std::string> keepCutOffRecords()
{
    std::vector<std::string> kept;
    keepDraftsIn({.path = QVLLogInfo::transferLogsFolder(),
                  .kind = "Transfer Log",
                  .logName = "Transfer Log",
                  .extension = QVLLogInfo::logPathExtension,
                  .takesNote = true},
                 kept);
    keepDraftsIn({.path = QVLLogInfo::mediaHashListsFolder(),
                  .kind = "Media Hash List",
                  .logName = "MHL Log",
                  .extension = std::string(QVLLogInfo::mhlPathExtension) + ".part",
                  .takesNote = false},
                 kept);
    return kept;
}

} // namespace orvane
