#include "engine/steps/TapeMarks.h"

#include "engine/record/TransferPreferences.h"
#include "platform/Text.h"

#include <QCoreApplication>

#include <cstring>

namespace orvane {

namespace {

constexpr auto kVerify = TransferAction::Verify;

std::optional<QByteArray> digestOf(const QVLChecksumResult& result)
{
    if (!result.checksum || result.checksum->errorCode() != 0)
        return std::nullopt;
    return result.checksum->value();
}

/// A copy that does not pass has not been transferred, whatever the copy counted.
void withdrawIfDone(QVITransferInfo& record, const QVIFileInfoStruct& info)
{
    if (info.status == FileStatus::Done)
        record.transferSize().withdrawCopiedItems(1, info.isDirectory ? 0 : info.size);
}

} // namespace

void putDigestInSlot(QVIFileInfoStruct& info, std::size_t slot, const QByteArray& value)
{
    auto& digest = info.digests[slot];
    digest.fill(std::byte{0});
    std::memcpy(digest.data(), value.data(), std::min<std::size_t>(value.size(), digest.size()));
}

void TapeMarks::failNeverVerified(QVIFileInfoStruct& info, const Step& step)
{
    withdrawIfDone(step.record, info);
    info.status = fileStatusFor(QVLErrorCode::NeverVerified);
    step.record.addError(transferErrorWithQVLErrorCode(QVLErrorCode::NeverVerified,
                                                       step.record.sourceOrigin(), kVerify));
    step.log(
        QString("'%1' was never verified when it was archived").arg(toQString(info.relativePath)));
}

MarksOfArchive::MarksOfArchive(TransferEnds& ends, std::size_t records, Step step)
    : TapeMarks(ends, std::move(step))
    , m_markings(records, Marking::none)
    , m_pairs(records)
{
    if (auto cursor = ends.destination().root().duplicate())
        m_tapeForSource = std::move(*cursor);
}

void MarksOfArchive::watch(QVLCreateChecksumOperation::Observer& source,
                           QVLCreateChecksumOperation::Observer& destination)
{
    using Side = QVLCreateChecksumOperation::Side;
    source.hashed = [this](std::size_t index, const QVIFileInfoStruct& info,
                           const QVLChecksumResult& result, const FileDescriptor*) {
        if (m_pairs.completesAMatch(index, Side::source, digestOf(result)) && m_tapeForSource)
            m_markings[index] = markVerifiedCopy(info, *result.checksum, *m_tapeForSource);
    };
    destination.keepsFilesOpen = true;
    destination.hashed = [this](std::size_t index, const QVIFileInfoStruct& info,
                                const QVLChecksumResult& result, const FileDescriptor* file) {
        if (m_pairs.completesAMatch(index, Side::destination, digestOf(result)) && file) {
            m_markings[index] =
                markingOf(info, copyMark::markVerified(*file, m_step.record.checksumClass(),
                                                       result.checksum->valueString()));
        }
    };
}

/// Marks a good copy that was not marked while it was hashed, and takes the mark back from one that
/// failed after it was marked, when closing it on the tape failed.
void MarksOfArchive::settle(QVIFileInfoStruct& info, std::size_t index, bool hasPassed,
                            QVLChecksumResult&, QVLChecksumResult& destination)
{
    if (hasPassed && m_markings[index] == Marking::none)
        std::ignore = markVerifiedCopy(info, *destination.checksum, m_ends.destination().root());
    else if (!hasPassed && m_markings[index] == Marking::marked)
        takeMarkBack(info);
}

/// Without it, a repeated archive copies the file again; so a failure here costs no data.
MarksOfArchive::Marking MarksOfArchive::markingOf(const QVIFileInfoStruct& info,
                                                  const Result<void>& marked) const
{
    if (marked)
        return Marking::marked;
    m_step.log(QString("Couldn't mark '%1' as verified: %2")
                   .arg(toQString(info.destinationPath), marked.error().description));
    return Marking::failed;
}

MarksOfArchive::Marking MarksOfArchive::markVerifiedCopy(const QVIFileInfoStruct& info,
                                                         QVCChecksum& checksum,
                                                         FolderCursor& tape) const
{
    return markingOf(info, tape.locate(info.destinationPath).and_then([&](const ItemPlace& place) {
        return copyMark::markVerified(place, m_step.record.checksumClass(), checksum.valueString());
    }));
}

void MarksOfArchive::takeMarkBack(const QVIFileInfoStruct& info) const
{
    const auto taken =
        m_ends.destination()
            .root()
            .locate(info.destinationPath)
            .and_then([](const ItemPlace& place) { return copyMark::markUnverified(place); });
    if (!taken) {
        m_step.log(QString("Couldn't mark '%1' as not verified: %2")
                       .arg(toQString(info.destinationPath), taken.error().description));
    }
}

std::vector<const ChecksumClass*>
MarksOfRetrieve::secondClassesFor(const std::vector<const QVIFileInfoStruct*>& sources)
{
    readArchivedMarks(sources);
    // The archive's checksum is taken along with the chosen one, where the two differ.
    const ChecksumClass& chosen = m_step.record.checksumClass();
    std::vector<const ChecksumClass*> classes(m_marks.size());
    for (std::size_t index = 0; index < m_marks.size(); ++index) {
        const copyMark::Mark& mark = m_marks[index];
        if (mark.kind != copyMark::Mark::Kind::verified || mark.checksumName == chosen.name)
            continue;
        for (const ChecksumClass* candidate : preferences::allChecksumClasses()) {
            if (candidate->length > 0 && mark.checksumName == candidate->name)
                classes[index] = candidate;
        }
    }
    return classes;
}

void MarksOfRetrieve::readArchivedMarks(const std::vector<const QVIFileInfoStruct*>& sources)
{
    m_marks.assign(sources.size(), {});
    for (std::size_t index = 0; index < sources.size(); ++index) {
        if (m_step.stop.stop_requested())
            break;
        if (!QVLCreateChecksumOperation::shouldVerifyFile(*sources[index]))
            continue;
        m_marks[index] = m_ends.source()
                             .root()
                             .locate(sources[index]->sourcePath)
                             .map([](const ItemPlace& place) { return copyMark::markOf(place); })
                             .value_or(copyMark::Mark{});
    }
}

void MarksOfRetrieve::settle(QVIFileInfoStruct& info, std::size_t index, bool hasPassed,
                             QVLChecksumResult& source, QVLChecksumResult&)
{
    if (QVLCreateChecksumOperation::shouldVerifyFile(info))
        info.hasNoArchiveMark = m_marks[index].kind == copyMark::Mark::Kind::none;
    if (!hasPassed)
        return;
    holdToArchivedMark(info, source, m_marks[index]);
    if (!QVLCreateChecksumOperation::shouldVerifyFile(info))
        return;
    std::ignore =
        m_ends.locateCopy(m_ends.destination().root(), info).and_then([](const ItemPlace& place) {
            return copyMark::removeMark(place);
        });
}

void MarksOfRetrieve::judgeUnreadCopy(QVIFileInfoStruct& info)
{
    const auto mark =
        m_ends.source().root().locate(info.sourcePath).map([](const ItemPlace& place) {
            return copyMark::markOf(place);
        });
    if (mark && mark->kind == copyMark::Mark::Kind::unverified)
        failNeverVerified(info, m_step);
    info.hasNoArchiveMark = mark && mark->kind == copyMark::Mark::Kind::none;
}

/// Both sides agree when the tape gives back what it holds now; the checksum that the archive
/// verified says whether that is still what was written, and a copy that no archive read back
/// vouches for nothing.
void MarksOfRetrieve::holdToArchivedMark(QVIFileInfoStruct& info, QVLChecksumResult& onTape,
                                         const copyMark::Mark& mark) const
{
    if (mark.kind == copyMark::Mark::Kind::unverified) {
        failNeverVerified(info, m_step);
        return;
    }
    if (mark.kind != copyMark::Mark::Kind::verified)
        return;
    const bool isChosenKind = mark.checksumName == m_step.record.checksumClass().name;
    QVCChecksum* checksum = isChosenKind ? onTape.checksum.get() : onTape.secondChecksum.get();
    // A kind that this program does not write.
    if (!checksum)
        return;
    const QString read = checksum->valueString();
    if (mark.checksum == read)
        return;

    // Both sides agreed, so the copy had counted as retrieved.
    withdrawIfDone(m_step.record, info);
    info.status = fileStatusFor(QVLErrorCode::ChecksumMismatch);
    // The log's columns show the difference that fails it: what the source was, and what the
    // tape gives now, both of the archive's kind.
    if (!checksum->checksumClass().valueIsText) {
        putDigestInSlot(info, info.kSourceDigest, QByteArray::fromHex(mark.checksum.toLatin1()));
        if (!isChosenKind) {
            putDigestInSlot(info, info.kDestinationDigest,
                            checksum->value().value_or(QByteArray()));
            info.digestLength = checksum->length();
        }
    }
    Error error = transferErrorWithQVLErrorCode(QVLErrorCode::ChecksumMismatch,
                                                m_step.record.sourceOrigin(), kVerify);
    error.description =
        QCoreApplication::translate("QVLVerifySourceAndDestination",
                                    "Checksum comparison failed: '%1' was archived "
                                    "with %2 %3, and the tape now gives %4")
            .arg(toQString(info.relativePath), checksum->prettyName(), mark.checksum, read);
    m_step.log(error.description);
    m_step.record.addError(error);
}

} // namespace orvane
