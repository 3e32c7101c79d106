#pragma once

#include "engine/record/QVITransferInfo.h"
#include "engine/steps/FolderCursor.h"
#include "engine/steps/QVLDuplicateArchiver.h"

#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stop_token>

namespace orvane {

/// A retrieve writes each file under a hidden name of its own beside its place, a piece, and
/// gives it its name only once it is whole and read back; an earlier item of that name is set
/// aside in the same step. So a kill leaves the user's item under its own name, whole, and at
/// most a piece. A ledger in the program's data folder names the folders that hold this
/// retrieve's pieces, and each set-aside under way, so that what a run that was killed left is
/// found and tidied at the next start, or when the next retrieve begins.
///
/// The transfer controller makes one for each retrieve, and its copy and verification use it in
/// turn, each from its own thread.
class RetrievePieces {
public:
    using Side = QVLDuplicateArchiver::Side;
    using Say = std::function<void(const QString& text)>;

    explicit RetrievePieces(Say say);
    RetrievePieces(const RetrievePieces&) = delete;
    RetrievePieces& operator=(const RetrievePieces&) = delete;
    ~RetrievePieces();

    /// The piece's name, beside the item called `name`.
    std::string pieceName(std::string_view name) const;
    /// The piece of the item at `path` below the cursor's root.
    Result<ItemPlace> locatePiece(FolderCursor& cursor, std::string_view path) const;

    /// Before a piece is made in the folder at `folderPath`.
    Result<void> noteFolder(const std::string& folderPath);
    /// A piece is whole, and waits to be put in place.
    void pieceMade() { ++m_waiting; }

    /// Gives the piece of the item at `place` the item's name. Where `setsAside`, what has that
    /// name is set aside in the same step and hidden, and its new name returned; otherwise a name
    /// that is taken fails with EEXIST. The piece stays where it is when this fails.
    Result<std::optional<std::string>>
    putInPlace(const ItemPlace& place, const std::string& folderPath, bool setsAside, Side side);

    /// Keeps the piece under the item's name with `label` after its stem, as "clip (failed
    /// verification).mov", and returns that name.
    Result<std::string> keepAs(const ItemPlace& place, const QString& label, Side side);

    /// Removes the piece.
    void discard(const ItemPlace& place);

    /// Removes every piece that is left, and the ledger; what it cannot tidy stays in the ledger
    /// for the next start. A record whose copy goes with its piece says so.
    void finish(QVITransferInfo& record);

    /// Tidies what the retrieves of runs that ended unexpectedly left, and says so. A ledger whose
    /// retrieve is under way, here or in another run of the program, is left alone.
    static void tidyCutOffRetrieves(const Say& say, const std::stop_token& stop = {});

    /// Where the ledgers are.
    static std::string ledgerFolder();

private:
    Result<void> openLedger();
    Result<void> appendToLedger(char kind, const std::vector<std::string_view>& fields);
    Result<std::optional<std::string>> setAsideAndPutInPlace(const ItemPlace& place,
                                                             const std::string& folderPath,
                                                             const struct stat& existing,
                                                             Side side);
    void withdrawWaiting(QVITransferInfo& record);
    void hideLater(const std::string& folderPath, std::string name);
    void hideWaiting();

    const Say m_say;
    const std::string m_token;
    std::string m_ledgerPath;
    FileDescriptor m_ledger;
    std::set<std::string> m_folders;
    std::string m_lastFolder;
    /// Pieces made and not yet put in place, kept or removed.
    std::atomic<std::int64_t> m_waiting = 0;
    /// What is set aside is hidden a folder at a time, as the folder's list is one file.
    std::map<std::string, std::vector<std::string>> m_toHide;
};

} // namespace orvane
