#include "engine/steps/RetrievePieces.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tapekit/content/HiddenNames.h"

#include <QRandomGenerator>

#include <fmt/core.h>

#include <charconv>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace orvane {

namespace {

using Say = RetrievePieces::Say;

constexpr std::string_view kPieceEnding = ".part";
constexpr std::size_t kTokenLength = 12;
constexpr std::size_t kHashLength = 16;
/// Of the item's own name, so that a user who shows hidden files sees what a piece is of.
constexpr std::size_t kNameInPiece = 96;

/// What the ledger holds: a folder that has pieces, and a set-aside under way.
constexpr char kFolderEntry = 'F';
constexpr char kSetAsideEntry = 'S';

/// A set-aside as the ledger has it. Until the names are swapped, the piece has its own inode;
/// after that, the piece's name holds the earlier item.
struct SetAside {
    std::string folder;
    std::string name;
    std::string piece;
    ino_t pieceInode = 0;
    std::string plannedName; ///< Where no swap can be had, the earlier item goes here first.
};

struct Ledger {
    std::vector<std::string> folders;
    std::vector<SetAside> setAsides;
};

bool isHex(std::string_view text)
{
    return std::ranges::all_of(text, [](char each) {
        return (each >= '0' && each <= '9') || (each >= 'a' && each <= 'f');
    });
}

/// Whether the name is one of the pieces that the retrieve of `token` makes.
bool isPieceOf(std::string_view name, std::string_view token)
{
    const std::size_t ending = 1 + token.size() + 1 + kHashLength + kPieceEnding.size();
    if (name.size() <= ending + 1 || name.front() != '.' || !name.ends_with(kPieceEnding))
        return false;
    const std::string_view tail = name.substr(name.size() - ending);
    return tail[0] == '.' && tail.substr(1, token.size()) == token && tail[1 + token.size()] == '-'
           && isHex(tail.substr(2 + token.size(), kHashLength));
}

/// Each entry is its kind, then each field as its length, a colon and its bytes, then a line feed,
/// so that a name may hold anything. An entry that a kill cut short ends the reading.
std::string encodedEntry(char kind, const std::vector<std::string_view>& fields)
{
    std::string entry(1, kind);
    for (const std::string_view field : fields)
        entry.append(std::to_string(field.size())).append(1, ':').append(field);
    return entry + '\n';
}

std::optional<std::vector<std::string>> decodedFields(std::string_view& text, std::size_t count)
{
    std::vector<std::string> fields;
    for (std::size_t index = 0; index < count; ++index) {
        std::size_t length = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
        const auto digits = static_cast<std::size_t>(end - text.data());
        if (error != std::errc() || digits >= text.size() || text[digits] != ':'
            || text.size() - digits - 1 < length)
            return std::nullopt;
        fields.emplace_back(text.substr(digits + 1, length));
        text.remove_prefix(digits + 1 + length);
    }
    if (text.empty() || text.front() != '\n')
        return std::nullopt;
    text.remove_prefix(1);
    return fields;
}

Ledger parsedLedger(std::string_view text)
{
    Ledger ledger;
    while (!text.empty()) {
        const char kind = text.front();
        text.remove_prefix(1);
        if (kind == kFolderEntry) {
            const auto fields = decodedFields(text, 1);
            if (!fields)
                break;
            ledger.folders.push_back(fields->at(0));
        } else if (kind == kSetAsideEntry) {
            const auto fields = decodedFields(text, 5);
            if (!fields)
                break;
            ledger.setAsides.push_back({.folder = fields->at(0),
                                        .name = fields->at(1),
                                        .piece = fields->at(2),
                                        .pieceInode = std::stoull("0" + fields->at(3)),
                                        .plannedName = fields->at(4)});
        } else {
            break;
        }
    }
    return ledger;
}

QString quoted(std::string_view name)
{
    return '\'' + toQString(name) + '\'';
}

/// Brings a set-aside that a kill interrupted to an end: the earlier item is never removed.
/// Returns the piece's name when what has it is a piece of the retrieve's own, which may go.
std::optional<std::string> settleSetAside(const SetAside& entry, const Say& say)
{
    const auto folder = Directory::open(entry.folder);
    if (!folder)
        return std::nullopt;
    const ItemPlace piece{folder->descriptor(), entry.piece};
    const auto status = folder->status(entry.piece);
    if (!status)
        return std::nullopt; // put in place, or set aside, as it was to be
    if (status->st_ino == entry.pieceInode) {
        // Not swapped yet. Where the earlier item had been moved to make room, it goes back.
        if (!folder->status(entry.name) && folder->status(entry.plannedName)
            && folder->renameWithoutReplacing(entry.plannedName, entry.name)) {
            say(QString("Retrieve - %1 in '%2' has its name back, as the retrieve that was to set "
                        "it aside was cut off when Orvane ended")
                    .arg(quoted(entry.name), toQString(entry.folder)));
        }
        return entry.piece;
    }
    // The earlier item has the piece's name, and the new item its own.
    const auto moved = QVLDuplicateArchiver::moveAside(
        piece, entry.name, QVLDuplicateArchiver::markOf(*status), QVLDuplicateArchiver::Side::disk);
    if (!moved) {
        say(QString("Retrieve - ERROR: the earlier %1 in '%2' has the hidden name %3, and cannot "
                    "be given a name of its own: %4")
                .arg(quoted(entry.name), toQString(entry.folder), quoted(entry.piece),
                     moved.error().description));
        return std::nullopt;
    }
    std::ignore = QVLDuplicateArchiver::hideItemAtPath(joinPath(entry.folder, *moved));
    say(QString("Retrieve - The earlier %1 in '%2' was being set aside when Orvane ended. It is "
                "kept as %3")
            .arg(quoted(entry.name), toQString(entry.folder), quoted(*moved)));
    return std::nullopt;
}

/// Removes what is left of the retrieve's pieces. Returns whether every folder could be looked at.
bool tidy(const Ledger& ledger, std::string_view token, bool isCutOff, const Say& say,
          const std::stop_token& stop)
{
    std::set<std::pair<std::string, std::string>> keep;
    for (const SetAside& entry : ledger.setAsides) {
        if (!settleSetAside(entry, say))
            keep.emplace(entry.folder, entry.piece);
    }
    bool isWhole = true;
    for (const std::string& path : std::set(ledger.folders.begin(), ledger.folders.end())) {
        if (stop.stop_requested())
            return false;
        const auto folder = Directory::open(path);
        if (!folder) {
            // A folder that has gone held nothing more; one on a disk that is away may still.
            isWhole = isWhole && folder.error().isPosix(ENOENT) && itemExists(parentPath(path));
            continue;
        }
        const auto names = folder->entries();
        if (!names) {
            isWhole = false;
            continue;
        }
        std::size_t removed = 0;
        for (const std::string& name : *names) {
            if (!isPieceOf(name, token) || keep.contains({path, name}))
                continue;
            const bool isFolder =
                folder->status(name)
                    .map([](const struct stat& status) { return S_ISDIR(status.st_mode); })
                    .value_or(false);
            if (::unlinkat(folder->descriptor(), name.c_str(), isFolder ? AT_REMOVEDIR : 0) == 0)
                ++removed;
        }
        if (removed == 0)
            continue;
        const QString items = removed == 1 ? QString("1 unfinished item")
                                           : QString("%1 unfinished items").arg(removed);
        say(isCutOff ? QString("Retrieve - Removed %1 from '%2', which a retrieve that was cut off "
                               "when Orvane ended had not put in place")
                           .arg(items, toQString(path))
                     : QString("Retrieve - Removed %1 from '%2' that the retrieve did not put in "
                               "place")
                           .arg(items, toQString(path)));
    }
    return isWhole;
}

/// The ledger, unless a retrieve under way holds it.
std::optional<FileDescriptor> openUnlessHeld(const Directory& folder, const std::string& name)
{
    auto file = folder.openFile(name, O_RDWR | O_NOFOLLOW);
    if (!file || ::flock(file->get(), LOCK_EX | LOCK_NB) < 0)
        return std::nullopt;
    // Tidied and removed by another, while this one waited.
    if (const auto status = file->status(); !status || status->st_nlink == 0)
        return std::nullopt;
    return std::move(*file);
}

std::string newToken()
{
    const std::uint64_t random = QRandomGenerator::system()->generate64();
    return fmt::format("{:012x}", random & ((std::uint64_t{1} << (4 * kTokenLength)) - 1));
}

} // namespace

RetrievePieces::RetrievePieces(Say say)
    : m_say(std::move(say))
    , m_token(newToken())
{}

RetrievePieces::~RetrievePieces() = default;

std::string RetrievePieces::ledgerFolder()
{
    return joinPath(places::dataFolder(), ".Retrieves Under Way");
}

std::string RetrievePieces::pieceName(std::string_view name) const
{
    const std::size_t hash = std::hash<std::string_view>()(name);
    return fmt::format(".{}.{}-{:016x}{}", truncatedUtf8(name, kNameInPiece), m_token, hash,
                       kPieceEnding);
}

Result<ItemPlace> RetrievePieces::locatePiece(FolderCursor& cursor, std::string_view path) const
{
    return cursor.locate(path).map([this](ItemPlace place) {
        place.name = pieceName(place.name);
        return place;
    });
}

Result<void> RetrievePieces::openLedger()
{
    if (m_ledger)
        return {};
    if (const auto created = createDirectories(ledgerFolder(), 0700); !created)
        return created;
    const std::string path = joinPath(ledgerFolder(), m_token);
    auto ledger = FileDescriptor::open(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0600);
    if (!ledger)
        return failure(ledger.error());
    // Held until the retrieve has tidied it away, so that no start-up takes it for cut off.
    if (::flock(ledger->get(), LOCK_EX) < 0)
        return posixFailure(errno, path);
    m_ledgerPath = path;
    m_ledger = std::move(*ledger);
    return {};
}

Result<void> RetrievePieces::appendToLedger(char kind, const std::vector<std::string_view>& fields)
{
    return openLedger().and_then([&] { return m_ledger.write(encodedEntry(kind, fields)); });
}

Result<void> RetrievePieces::noteFolder(const std::string& folderPath)
{
    if (folderPath == m_lastFolder)
        return {};
    if (!m_folders.contains(folderPath)) {
        if (const auto noted = appendToLedger(kFolderEntry, {folderPath}); !noted)
            return noted;
        m_folders.insert(folderPath);
    }
    // What was set aside in the folder before is hidden once the retrieve has left it.
    hideWaiting();
    m_lastFolder = folderPath;
    return {};
}

Result<std::optional<std::string>> RetrievePieces::putInPlace(const ItemPlace& place,
                                                              const std::string& folderPath,
                                                              bool setsAside, Side side)
{
    if (setsAside) {
        const auto existing = linkStatus(place.name, place.folder);
        if (existing)
            return setAsideAndPutInPlace(place, folderPath, *existing, side);
        if (!existing.error().isPosix(ENOENT))
            return failure(existing.error());
    }
    if (const auto placed = renameWithoutReplacing(pieceName(place.name), place.name, place.folder);
        !placed)
        return failure(placed.error());
    --m_waiting;
    return std::nullopt;
}

/// The two names are swapped in one step, so that the item's name always stands for the earlier
/// item or the new one, whole. Before that, the ledger says what is swapped, since the earlier item
/// then has the piece's name until it gets its own.
Result<std::optional<std::string>>
RetrievePieces::setAsideAndPutInPlace(const ItemPlace& place, const std::string& folderPath,
                                      const struct stat& existing, Side side)
{
    const std::string piece = pieceName(place.name);
    const auto pieceStatus = linkStatus(piece, place.folder);
    if (!pieceStatus)
        return failure(pieceStatus.error());
    const std::string mark = QVLDuplicateArchiver::markOf(existing);
    const auto planned = QVLDuplicateArchiver::freeName(place, place.name, mark, side);
    if (!planned)
        return failure(planned.error());
    const std::string inode = std::to_string(pieceStatus->st_ino);
    if (const auto noted =
            appendToLedger(kSetAsideEntry, {folderPath, place.name, piece, inode, *planned});
        !noted)
        return failure(noted.error());

    std::string setAside;
    if (const auto swapped = exchangeNames(piece, place.name, place.folder); swapped) {
        auto moved = QVLDuplicateArchiver::moveAside({place.folder, piece}, place.name, mark, side);
        if (!moved) {
            std::ignore = exchangeNames(piece, place.name, place.folder);
            return failure(moved.error());
        }
        setAside = std::move(*moved);
    } else if (swapped.error().isPosix(ENOTSUP)) {
        // Without a swap, the name is free for a moment between the two renames.
        if (const auto aside = renameWithoutReplacing(place.name, *planned, place.folder); !aside)
            return failure(aside.error());
        if (const auto placed = renameWithoutReplacing(piece, place.name, place.folder); !placed) {
            std::ignore = renameWithoutReplacing(*planned, place.name, place.folder);
            return failure(placed.error());
        }
        setAside = *planned;
    } else {
        return failure(swapped.error());
    }
    --m_waiting;
    hideLater(folderPath, setAside);
    return setAside;
}

Result<std::string> RetrievePieces::keepAs(const ItemPlace& place, const QString& label, Side side)
{
    const std::string mark = " (" + label.toStdString() + ')';
    auto kept = QVLDuplicateArchiver::moveAside({place.folder, pieceName(place.name)}, place.name,
                                                mark, side);
    if (kept)
        --m_waiting;
    return kept;
}

void RetrievePieces::discard(const ItemPlace& place)
{
    const std::string piece = pieceName(place.name);
    const auto status = linkStatus(piece, place.folder);
    const int flags = status && S_ISDIR(status->st_mode) ? AT_REMOVEDIR : 0;
    if (::unlinkat(place.folder, piece.c_str(), flags) == 0)
        --m_waiting;
}

void RetrievePieces::hideLater(const std::string& folderPath, std::string name)
{
    m_toHide[folderPath].push_back(std::move(name));
}

void RetrievePieces::hideWaiting()
{
    for (const auto& [folder, names] : std::exchange(m_toHide, {})) {
        if (const auto hidden = hideInFolder(folder, names); !hidden) {
            m_say(QString("Retrieve - Couldn't hide what was set aside in '%1': %2")
                      .arg(toQString(folder), hidden.error().description));
        }
    }
}

/// The copies that were never read back, whatever stopped the transfer, leave the destination.
void RetrievePieces::withdrawWaiting(QVITransferInfo& record)
{
    auto cursor = FolderCursor::open(record.destinationRootPath());
    if (m_waiting <= 0 || !cursor)
        return;
    std::uint64_t items = 0;
    std::uint64_t bytes = 0;
    record.modifyContent([&](QVIFileInfoStruct& info, std::size_t, bool&) {
        const bool wasDone = info.status == FileStatus::Done;
        if (!S_ISREG(info.stat.st_mode) || info.copiedSize != info.size
            || (!wasDone && info.status != fileStatusFor(QVLErrorCode::NotVerifiedCancelled)))
            return;
        const auto place = cursor->locate(info.destinationPath);
        if (!place || !linkStatus(pieceName(place->name), place->folder))
            return;
        discard(*place);
        info.copiedSize = QVIFileInfoStruct::kNotCopied;
        if (!wasDone)
            return;
        info.status = fileStatusFor(QVLErrorCode::NotVerifiedStopped);
        ++items;
        bytes += info.size;
    });
    record.transferSize().withdrawCopiedItems(items, bytes);
    if (items > 0) {
        record.addError(transferErrorWithQVLErrorCode(
            QVLErrorCode::NotVerifiedStopped, ErrorOrigin::Unknown, TransferAction::Verify));
    }
}

void RetrievePieces::finish(QVITransferInfo& record)
{
    hideWaiting();
    if (!m_ledger)
        return;
    withdrawWaiting(record);
    const auto text =
        FileDescriptor::open(m_ledgerPath, O_RDONLY).and_then(&FileDescriptor::readToEnd);
    const Ledger ledger = parsedLedger(text.value_or(""));
    // Every piece has gone its way, and every set-aside is done, unless the ledger says otherwise.
    const bool isTidy =
        m_waiting <= 0 && text && std::ranges::none_of(ledger.setAsides, [](const SetAside& entry) {
            return itemExists(joinPath(entry.folder, entry.piece));
        });
    if (isTidy || tidy(ledger, m_token, false, m_say, {}))
        ::unlink(m_ledgerPath.c_str());
    m_ledger = FileDescriptor();
    m_folders.clear();
    m_lastFolder.clear();
}

void RetrievePieces::tidyCutOffRetrieves(const Say& say, const std::stop_token& stop)
{
    const auto folder = Directory::open(ledgerFolder());
    const auto names = folder.and_then(&Directory::entries);
    if (!names)
        return;
    for (const std::string& name : *names) {
        if (stop.stop_requested())
            return;
        if (name.size() != kTokenLength || !isHex(name))
            continue;
        const auto ledger = openUnlessHeld(*folder, name);
        if (!ledger)
            continue;
        const auto text = ledger->readToEnd();
        if (text && tidy(parsedLedger(*text), name, true, say, stop))
            std::ignore = folder->removeFile(name);
    }
}

} // namespace orvane
