#pragma once

#include "engine/steps/CopyMark.h"
#include "engine/steps/PairedDigests.h"
#include "engine/steps/QVLCreateChecksumOperation.h"
#include "engine/steps/TransferEnds.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

/// Puts a digest into one of the record's two slots, cut to the slot's size.
void putDigestInSlot(QVIFileInfoStruct& info, std::size_t slot, const QByteArray& value);

/// What the marks need of the verification step.
struct TapeMarksStep {
    QVITransferInfo& record;
    std::function<void(const QString& text)> log; ///< A line after the step's name.
    std::stop_token stop;
};

/// What the verification of one segment does with the marks that copies carry (CopyMark.h). The
/// tape's end hands it out: an archive marks each good copy on the tape as verified, a
/// retrieve holds each copy to the checksum that its archive verified. The verification step makes
/// one for each segment, and calls it from its own thread, but for the observers, which run on
/// the threads that hash the sides.
class TapeMarks {
public:
    using Step = TapeMarksStep;

    virtual ~TapeMarks() = default;

    /// Before the source is hashed, on its thread: the second kind of checksum to take of each
    /// record, where one is wanted.
    virtual std::vector<const ChecksumClass*>
    secondClassesFor(const std::vector<const QVIFileInfoStruct*>& /*sources*/)
    {
        return {};
    }

    /// Lets the marks follow the files as the two sides hash them.
    virtual void watch(QVLCreateChecksumOperation::Observer& /*source*/,
                       QVLCreateChecksumOperation::Observer& /*destination*/)
    {}

    /// Once the record has been compared: `hasPassed` when both sides read it and agreed.
    virtual void settle(QVIFileInfoStruct& info, std::size_t index, bool hasPassed,
                        QVLChecksumResult& source, QVLChecksumResult& destination) = 0;

    /// Whether, without a reading back, the tape still has a word on each copy.
    virtual bool judgesUnreadCopies() const { return false; }
    /// Where it does, settles a copy that is not read back by what the tape says of it.
    virtual void judgeUnreadCopy(QVIFileInfoStruct& /*info*/) {}

    /// Fails a copy that its archive never read back. It is the only copy there is, so the retrieve
    /// still brings it back, but vouches for nothing.
    static void failNeverVerified(QVIFileInfoStruct& info, const Step& step);

protected:
    TapeMarks(TransferEnds& ends, Step step)
        : m_ends(ends)
        , m_step(std::move(step))
    {}

    TransferEnds& m_ends;
    const Step m_step;
};

/// The tape is the destination: a good copy is marked verified as soon as both of its sides are
/// read, by whichever side reads it second, so that marking overlaps the reading of the files
/// after it; one that fails after that gets its mark taken back.
class MarksOfArchive : public TapeMarks {
public:
    MarksOfArchive(TransferEnds& ends, std::size_t records, Step step);

    void watch(QVLCreateChecksumOperation::Observer& source,
               QVLCreateChecksumOperation::Observer& destination) override;
    void settle(QVIFileInfoStruct& info, std::size_t index, bool hasPassed,
                QVLChecksumResult& source, QVLChecksumResult& destination) override;

private:
    /// What became of marking a good copy on the tape.
    enum class Marking : std::uint8_t { none, marked, failed };

    Marking markingOf(const QVIFileInfoStruct& info, const Result<void>& marked) const;
    Marking markVerifiedCopy(const QVIFileInfoStruct& info, QVCChecksum& checksum,
                             FolderCursor& tape) const;
    void takeMarkBack(const QVIFileInfoStruct& info) const;

    std::vector<Marking> m_markings;
    PairedDigests m_pairs;
    /// For the source's thread. Where it cannot be had, copies are marked after the comparison.
    std::optional<FolderCursor> m_tapeForSource;
};

/// The tape is the source: what it says of each copy decides which checksums its one reading
/// takes, and a copy is held to the checksum that its archive verified. A good copy on the disk
/// loses its mark of not being read back.
class MarksOfRetrieve : public TapeMarks {
public:
    MarksOfRetrieve(TransferEnds& ends, Step step)
        : TapeMarks(ends, std::move(step))
    {}

    std::vector<const ChecksumClass*>
    secondClassesFor(const std::vector<const QVIFileInfoStruct*>& sources) override;
    void settle(QVIFileInfoStruct& info, std::size_t index, bool hasPassed,
                QVLChecksumResult& source, QVLChecksumResult& destination) override;
    bool judgesUnreadCopies() const override { return true; }
    void judgeUnreadCopy(QVIFileInfoStruct& info) override;

private:
    void readArchivedMarks(const std::vector<const QVIFileInfoStruct*>& sources);
    void holdToArchivedMark(QVIFileInfoStruct& info, QVLChecksumResult& onTape,
                            const copyMark::Mark& mark) const;

    /// The marks on the tape; none for a record that is not verified.
    std::vector<copyMark::Mark> m_marks;
};

} // namespace orvane
