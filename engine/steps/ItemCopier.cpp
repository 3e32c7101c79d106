#include "engine/steps/ItemCopier.h"

#include "engine/steps/CopyMark.h"
#include "engine/steps/PendingFile.h"
#include "engine/steps/QVLDuplicateArchiver.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>

#include <sys/stat.h>

#include <unistd.h>

namespace orvane {

namespace {

constexpr auto kCopy = TransferAction::Copy;

std::vector<const QVIFileInfoStruct*> filesToRead(std::span<const QVIFileInfoStruct> segment)
{
    std::vector<const QVIFileInfoStruct*> files;
    for (const QVIFileInfoStruct& info : segment) {
        if (info.status == FileStatus::NotReached && S_ISREG(info.stat.st_mode))
            files.push_back(&info);
    }
    return files;
}

Error streamError(QVLErrorCode code, int errorNumber)
{
    return {.domain = kGeneralErrorDomain,
            .code = static_cast<int>(code),
            .description = QVLStringFromErrorCode(code),
            .reason = Error::posix(errorNumber).description};
}

bool isFolder(const ItemPlace& place)
{
    const auto status = linkStatus(place.name, place.folder);
    return status && S_ISDIR(status->st_mode);
}

Result<FileDescriptor> openFolder(const ItemPlace& place)
{
    return FileDescriptor::openAt(place.folder, place.name, O_RDONLY | O_DIRECTORY);
}

} // namespace

ItemCopier::ItemCopier(QVITransferInfo& record, TransferEnds& ends, FolderCursor& readerCursor,
                       std::stop_token stop, PieceWritten pieceWritten)
    : m_record(record)
    , m_ends(ends)
    , m_stop(std::move(stop))
    , m_pieceWritten(std::move(pieceWritten))
    , m_files(filesToRead(record.currentSegment()))
    , m_metadata(m_files.size())
    , m_reader(m_files.size(),
               [this, &readerCursor](std::size_t file) { return openSource(file, readerCursor); })
{}

Result<ReadAhead::Opened> ItemCopier::openSource(std::size_t file, FolderCursor& cursor)
{
    const QVIFileInfoStruct& info = *m_files[file];
    const TransferEnd& end = m_ends.source();
    auto source = cursor.locate(info.sourcePath).and_then([&end](const ItemPlace& place) {
        return end.openForReading(place);
    });
    if (source)
        m_metadata[file] =
            QVICopyFileMetadata::read(source->file, source->status, info.hasExtendedAttributes);
    return source;
}

Result<void> ItemCopier::copy(const QVIFileInfoStruct& info)
{
    if (S_ISREG(info.stat.st_mode))
        return copyFile(info);
    if (info.isDirectory)
        return copyFolder(info);
    if (info.isSymLink)
        return copyLink(info);
    // A FIFO would block for ever and a device would fill the tape.
    return sourceFailure(Error::posix(ENOTSUP));
}

Result<void> ItemCopier::copyFolder(const QVIFileInfoStruct& info)
{
    const auto metadata =
        m_ends.source()
            .root()
            .locate(info.sourcePath)
            .and_then(openFolder)
            .and_then([&](auto source) {
                return QVICopyFileMetadata::read(source, info.hasExtendedAttributes);
            });
    if (!metadata)
        return sourceFailure(metadata.error());

    // Folders merge: one that is there already stays exactly as it is.
    if (m_ends.destination().root().locate(info.destinationPath).map(isFolder).value_or(false))
        return {};
    return createDestination(info, [&](const ItemPlace& place) -> Result<void> {
        if (::mkdirat(place.folder, place.name.c_str(), metadata->creationMode()) < 0)
            return destinationFailure(Error::posix(errno));
        if (const auto folder = openFolder(place))
            metadata->copyAttributes(*folder);
        metadata->copyTimes(place);
        return {};
    });
}

Result<void> ItemCopier::copyLink(const QVIFileInfoStruct& info)
{
    const auto target =
        m_ends.source().root().locate(info.sourcePath).and_then([](const ItemPlace& source) {
            return readLink(source.name, source.folder);
        });
    if (!target)
        return sourceFailure(target.error());

    return createDestination(info, [&](const ItemPlace& place) -> Result<void> {
        if (::symlinkat(target->c_str(), place.folder, place.name.c_str()) < 0)
            return destinationFailure(Error::posix(errno));
        QVICopyFileMetadata(info.stat.toStat()).copyTimes(place);
        return {};
    });
}

Result<void> ItemCopier::copyFile(const QVIFileInfoStruct& info)
{
    const auto file =
        static_cast<std::size_t>(std::ranges::lower_bound(m_files, &info) - m_files.begin());
    const ReadAhead::Piece first = m_reader.next(file);
    if (first.fault != ReadAhead::Fault::none)
        return readFailure(info, first);
    const Create write = [&](const ItemPlace& place) { return writeFile(place, file, first); };
    return m_ends.pieces ? createPiece(info, write) : createDestination(info, write);
}

Result<void> ItemCopier::writeFile(const ItemPlace& place, std::size_t file, ReadAhead::Piece piece)
{
    const QVICopyFileMetadata& metadata = m_metadata[file];
    auto pending = m_ends.destination().createFile(place, metadata.creationMode());
    if (!pending)
        return destinationFailure(pending.error());
    // A copy that is never read back must not pass for a duplicate later, whatever cuts it short.
    if (m_record.shouldVerify()) {
        const auto marked = copyMark::markUnverified(pending->descriptor());
        if (!marked && m_ends.destination().requiresCopyMark() && !marked.error().isPosix(ENOTSUP))
            return destinationFailure(marked.error());
    }

    for (std::uint64_t remaining = m_files[file]->size;; piece = m_reader.next(file)) {
        const std::size_t size = piece.bytes.size();
        if (m_stop.stop_requested())
            return posixFailure(ECANCELED);
        if (piece.fault != ReadAhead::Fault::none)
            return readFailure(*m_files[file], piece);
        if (size > remaining || (piece.isLast && size < remaining)) {
            return failure(transferErrorWithQVLErrorCode(QVLErrorCode::SourceSizeChanged,
                                                         m_ends.source().origin(), kCopy));
        }

        auto written = pending->write(piece.bytes);
        if (written && piece.isLast)
            written = pending->commit(metadata);
        if (!written) {
            if (m_ends.destination().isLost(m_files[file]->destinationPath))
                return failure(m_ends.destination().lostError(written.error().code, kCopy));
            return destinationFailureAs(
                streamError(QVLErrorCode::CouldNotWriteData, written.error().code),
                written.error());
        }
        m_pieceWritten(size);
        if (piece.isLast)
            return {};
        remaining -= size;
    }
}

Result<void> ItemCopier::createDestination(const QVIFileInfoStruct& info, const Create& create)
{
    const auto place = m_ends.destination().root().locateCreatingParents(info.destinationPath);
    if (!place)
        return destinationFailure(place.error());
    if (!QVLDuplicateArchiver::shouldArchive(info))
        return create(*place);
    if (m_ends.pieces)
        return createPiece(info, create);

    const bool wasUnverified = m_ends.destination().isUnverifiedCopy(copyMark::markOf(*place).kind);
    const auto oldVersion = QVLDuplicateArchiver::archive(*place, m_ends.destination().naming());
    if (!oldVersion) {
        return destinationFailureAs(transferErrorWithQVLErrorCode(QVLErrorCode::CouldNotKeepOldItem,
                                                                  ErrorOrigin::Unknown, kCopy),
                                    oldVersion.error());
    }
    auto created = create(*place);
    if (!*oldVersion)
        return created;
    if (!created && QVLDuplicateArchiver::restore(*place, **oldVersion))
        return created;
    if (!created) {
        sendLogMessage(QString("Copying - The earlier version of '%1' is now '%2'")
                           .arg(toQString(info.destinationPath), toQString(**oldVersion)));
    }
    noteSetAside(info, **oldVersion, wasUnverified);
    return created;
}

Result<void> ItemCopier::createPiece(const QVIFileInfoStruct& info, const Create& create)
{
    RetrievePieces& pieces = *m_ends.pieces;
    const auto place = m_ends.destination().root().locateCreatingParents(info.destinationPath);
    if (!place)
        return destinationFailure(place.error());
    const bool setsAside = QVLDuplicateArchiver::shouldArchive(info);
    // What came since the plan is the user's, and keeps its name.
    if (!setsAside && linkStatus(place->name, place->folder))
        return destinationFailure(Error::posix(EEXIST, info.destinationPath));
    const std::string folderPath = parentPath(info.destinationPath);
    if (const auto noted = pieces.noteFolder(folderPath); !noted)
        return destinationFailure(noted.error());

    if (const auto created = create({place->folder, pieces.pieceName(place->name)}); !created)
        return created;
    pieces.pieceMade();
    if (S_ISREG(info.stat.st_mode))
        return {};
    const auto placed =
        pieces.putInPlace(*place, folderPath, setsAside, m_ends.destination().naming());
    if (!placed) {
        pieces.discard(*place);
        return destinationFailureAs(transferErrorWithQVLErrorCode(QVLErrorCode::CouldNotKeepOldItem,
                                                                  ErrorOrigin::Unknown, kCopy),
                                    placed.error());
    }
    if (*placed)
        m_record.addSetAsideItem({.path = info.relativePath, .name = **placed});
    return {};
}

/// The log names it in the form in which the source side writes names.
void ItemCopier::noteSetAside(const QVIFileInfoStruct& info, const std::string& name,
                              bool wasUnverified) const
{
    const std::string relative = info.relativePath;
    const std::string plainName = QVLDuplicateArchiver::renamedLike(
        lastPathComponent(relative), lastPathComponent(std::string(info.destinationPath)), name);
    m_record.addSetAsideItem({.path = relative, .name = plainName, .wasUnverified = wasUnverified});
}

tl::unexpected<Error> ItemCopier::sourceFailure(const Error& error) const
{
    return failure(transferErrorWithError(error, m_ends.source().origin(), kCopy));
}

tl::unexpected<Error> ItemCopier::destinationFailure(const Error& error) const
{
    return failure(transferErrorWithError(error, m_ends.destination().origin(), kCopy));
}

/// A file that cannot be read fails alone. Only a side that is gone stops the transfer.
tl::unexpected<Error> ItemCopier::readFailure(const QVIFileInfoStruct& info,
                                              const ReadAhead::Piece& piece) const
{
    const TransferEnd& source = m_ends.source();
    if (source.isLost(info.sourcePath))
        return failure(source.lostError(piece.errorNumber, kCopy));
    if (piece.fault == ReadAhead::Fault::open)
        return sourceFailure(Error::posix(piece.errorNumber));
    Error unreadable =
        transferErrorWithQVLErrorCode(QVLErrorCode::NotReadable, source.origin(), kCopy);
    unreadable.reason = Error::posix(piece.errorNumber).description;
    return failure(std::move(unreadable));
}

/// A full, lost or read-only tape keeps its own error, since the transfer acts on those.
tl::unexpected<Error> ItemCopier::destinationFailureAs(const Error& general,
                                                       const Error& cause) const
{
    auto specific = destinationFailure(cause);
    if (cause.isPosix(ENOSPC) || invalidatesAction(specific.value(), kCopy))
        return specific;
    return destinationFailure(general);
}

} // namespace orvane
