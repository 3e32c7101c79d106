#pragma once

#include "engine/record/QVITransferInfo.h"
#include "engine/steps/CopyMark.h"
#include "engine/steps/FolderCursor.h"
#include "engine/steps/PendingFile.h"
#include "engine/steps/QVLDuplicateArchiver.h"
#include "engine/steps/ReadAhead.h"
#include "engine/steps/RetrievePieces.h"

#include <memory>

namespace orvane {

class TapeMarks;
class TransferEnds;
struct TapeMarksStep;

/// Whether an end is read from or written to.
enum class EndRole : std::uint8_t { source, destination };

/// A part of a step's work that takes a form of its own for each medium and role, such as reading
/// the tree of what an end holds. Each end does the form that is its own; one that is not given is
/// nothing to do there. A form returns whether the step goes on.
struct EndForms {
    std::function<bool()> diskSource;
    std::function<bool()> diskDestination;
    std::function<bool()> tapeSource;
    std::function<bool()> tapeDestination;
};

/// One end of a transfer, the disk or the tape, held open by the step that reads or writes it. The
/// copy and the verification act on the two ends alike: each end knows how its medium is read and
/// written, how it fails, and what is named there.
class TransferEnd {
public:
    TransferEnd(const TransferEnd&) = delete;
    TransferEnd& operator=(const TransferEnd&) = delete;
    virtual ~TransferEnd() = default;

    /// Below its open root, the only way in. Paths are taken as they stand on an end that has
    /// no root of its own, such as an archive's source.
    FolderCursor& root() { return m_root; }
    const FolderCursor& root() const { return m_root; }
    EndRole role() const { return m_role; }
    ErrorOrigin origin() const { return m_origin; }
    /// Whether its files pass through the page cache. A tape's mount keeps pages across opens, so
    /// a reading back would be served from memory: its files are written and read past the cache.
    Passage passage() const { return m_passage; }
    /// How an item set aside there is named: a tape counts the characters of a name.
    QVLDuplicateArchiver::Side naming() const { return m_naming; }

    Result<ReadAhead::Opened> openForReading(const ItemPlace& place) const
    {
        return openRegularFile(place, m_passage);
    }
    Result<PendingFile> createFile(const ItemPlace& place, mode_t mode) const
    {
        return PendingFile::create(place, mode, m_passage);
    }

    /// Whether a copy that carries this mark was never read back. Where every copy of ours has a
    /// mark, one that cannot be read is doubtful too; elsewhere it is someone else's business.
    bool isUnverifiedCopy(copyMark::Mark::Kind kind) const
    {
        return kind == copyMark::Mark::Kind::unverified
               || (m_marksEveryCopy && kind == copyMark::Mark::Kind::unreadable);
    }
    /// Whether a new copy that cannot carry its mark of not being read back fails: an end that
    /// keeps no such mark is judged by name, size and date as before.
    bool requiresCopyMark() const { return m_marksEveryCopy; }

    /// As the destination, before the copy: makes the root that the copies go below.
    virtual Result<void> prepareRoot() = 0;
    /// Makes, by path, the folder that an item needs, whether or not the end is open; false when
    /// it could not, with the error in the record where there is one.
    virtual bool createFolderForPath(const std::string& path, const QVIFileInfoStruct* info) = 0;
    /// As the destination, after a copy that is read back next: makes sure that what was written
    /// is on the medium, and not only in memory.
    virtual Result<void> finishCopy() const { return {}; }

    /// A write failed for want of room, so nothing more fits.
    virtual bool isFull(const Error& /*error*/) const { return false; }
    virtual bool isWriteProtected() const { return false; }
    /// Whether the end has gone, which is what stops a transfer when an item at `path` fails.
    virtual bool isLost(const std::string& path) const = 0;
    /// The error of an end that has gone, when reading or writing failed with `errorNumber`.
    virtual Error lostError(int errorNumber, TransferAction action) const = 0;

    /// Whether the user follows the transfer by this end: its name and its bytes are the progress.
    virtual bool showsProgress() const { return false; }

    /// Does the form of the work that is this end's, and returns whether the step goes on.
    virtual bool perform(const EndForms& forms) const = 0;
    /// Of a text for each role, the one for this end's.
    const char* forRole(const char* source, const char* destination) const
    {
        return m_role == EndRole::source ? source : destination;
    }

protected:
    struct Traits {
        ErrorOrigin origin = ErrorOrigin::Disk;
        Passage passage = Passage::pageCache;
        QVLDuplicateArchiver::Side naming = QVLDuplicateArchiver::Side::disk;
        bool marksEveryCopy = false;
    };

    TransferEnd(QVITransferInfo& record, EndRole role, Traits traits);

    QVITransferInfo& record() const { return m_record; }

private:
    QVITransferInfo& m_record;
    FolderCursor m_root;
    const EndRole m_role;
    const ErrorOrigin m_origin;
    const Passage m_passage;
    const QVLDuplicateArchiver::Side m_naming;
    const bool m_marksEveryCopy;
};

/// A folder on a disk: the archive's selection, or the folder that a retrieve lands in. Its copies
/// are in memory until they are written out.
class DiskEnd : public TransferEnd {
public:
    /// `roots` are the folders that tell whether the disk has gone: the source's selection, or the
    /// destination's root.
    DiskEnd(QVITransferInfo& record, EndRole role, std::vector<std::string> roots);

    /// Opens a destination's root, and notes the devices of the roots.
    Result<void> open();
    /// Where a root that is missing when the end opens counts as gone.
    void setMissingRootIsLost(bool isLost) { m_missingRootIsLost = isLost; }

    Result<void> prepareRoot() override;
    bool createFolderForPath(const std::string& path, const QVIFileInfoStruct* info) override;
    Result<void> finishCopy() const override;
    bool isLost(const std::string& path) const override;
    Error lostError(int errorNumber, TransferAction action) const override;
    bool perform(const EndForms& forms) const override;

private:
    struct Root {
        std::string path;
        std::optional<dev_t> device; ///< None when it was missing.
    };

    bool m_missingRootIsLost = false;
    const std::vector<std::string> m_rootPaths;
    std::vector<Root> m_roots;
};

/// The mounted tape, only ever reached through its open root, so nothing lands in the bare mount
/// folder after an unmount. Its file system answers each write only once it has it.
class TapeEnd : public TransferEnd {
public:
    TapeEnd(QVITransferInfo& record, EndRole role);

    Result<void> prepareRoot() override;
    bool createFolderForPath(const std::string& path, const QVIFileInfoStruct* info) override;
    bool isFull(const Error& error) const override { return error.isPosix(ENOSPC); }
    bool isWriteProtected() const override;
    bool isLost(const std::string& path) const override;
    Error lostError(int errorNumber, TransferAction action) const override;
    bool showsProgress() const override { return true; }
    bool perform(const EndForms& forms) const override;

    /// What the verification of a segment of `records` records does with the marks of its copies.
    std::unique_ptr<TapeMarks> marks(TransferEnds& ends, std::size_t records,
                                     TapeMarksStep step) const;
};

/// The two ends of a transfer, which the step that reads or writes them holds open while it does.
/// The one place that reads which is the disk and which the tape.
class TransferEnds {
public:
    /// The ends, not yet open.
    explicit TransferEnds(QVITransferInfo& record);

    TransferEnd& source() const { return *m_source; }
    TransferEnd& destination() const { return *m_destination; }
    const TapeEnd& tape() const { return *m_tape; }

    /// A retrieve's, which the disk's copies are written as until they are put in place.
    RetrievePieces* pieces = nullptr;

    /// Where the record's copy is written, below `cursor` on the destination.
    Result<ItemPlace> locateCopy(FolderCursor& cursor, const QVIFileInfoStruct& info) const;

    /// For reading back what a copy wrote: a disk's root that is missing has gone since.
    Result<void> open() { return open(false); }
    /// For a copy, with the destination's root made: a root of the disk that is missing already
    /// leaves its items to fail alone.
    Result<void> prepare() { return open(true); }
    /// Lets go of both roots, so that the tape can be unmounted.
    void close();

    /// The ends of the record, opened for reading back.
    static Result<TransferEnds> opened(QVITransferInfo& record);

private:
    Result<void> open(bool isForCopy);

    QVITransferInfo* m_record;
    std::unique_ptr<TransferEnd> m_source;
    std::unique_ptr<TransferEnd> m_destination;
    TapeEnd* m_tape = nullptr;
    DiskEnd* m_disk = nullptr;
};

} // namespace orvane
