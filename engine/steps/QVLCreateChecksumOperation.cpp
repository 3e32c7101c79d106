#include "engine/steps/QVLCreateChecksumOperation.h"

#include <QDateTime>

namespace orvane {

QVLCreateChecksumOperation::QVLCreateChecksumOperation(
    Side side, const ChecksumClass& hashClass, std::vector<const QVIFileInfoStruct*> fileInfos,
    Observer observer, Passage passage, std::vector<const ChecksumClass*> secondClasses)
    : m_side(side)
    , m_hashClass(hashClass)
    , m_fileInfos(std::move(fileInfos))
    , m_observer(std::move(observer))
    , m_passage(passage)
    , m_secondClasses(std::move(secondClasses))
{}

bool QVLCreateChecksumOperation::skipFile(const QVIFileInfoStruct& info)
{
    return info.status == FileStatus::Duplicate || info.status == FileStatus::Skipped
           || info.isSymLink || info.isDirectory;
}

bool QVLCreateChecksumOperation::shouldVerifyFile(const QVIFileInfoStruct& info)
{
    return !skipFile(info) && !QVLFileInfoHasError(info);
}

std::vector<QVLChecksumResult> QVLCreateChecksumOperation::run(FolderCursor& cursor,
                                                               const std::stop_token& stop) const
{
    std::vector<std::size_t> records;
    for (std::size_t index = 0; index < m_fileInfos.size(); ++index) {
        if (shouldVerifyFile(*m_fileInfos[index]))
            records.push_back(index);
    }
    ReadAhead reader(
        records.size(),
        [&](std::size_t file) {
            const QVIFileInfoStruct& info = *m_fileInfos[records[file]];
            auto place = m_locate ? m_locate(cursor, info)
                                  : cursor.locate(m_side == Side::source ? info.sourcePath
                                                                         : info.destinationPath);
            return std::move(place).and_then(
                [this](const ItemPlace& place) { return openRegularFile(place, m_passage); });
        },
        m_observer.keepsFilesOpen ? ReadAhead::Ending::leftOpen : ReadAhead::Ending::closed);

    std::vector<QVLChecksumResult> results(m_fileInfos.size());
    for (std::size_t file = 0; file < records.size() && !stop.stop_requested(); ++file) {
        const std::size_t record = records[file];
        const ChecksumClass* second =
            record < m_secondClasses.size() ? m_secondClasses[record] : nullptr;
        results[record] = hashFile(reader, file, record, second, stop);
    }
    return results;
}

QVLChecksumResult QVLCreateChecksumOperation::hashFile(ReadAhead& reader, std::size_t file,
                                                       std::size_t record,
                                                       const ChecksumClass* secondClass,
                                                       const std::stop_token& stop) const
{
    const QVIFileInfoStruct& info = *m_fileInfos[record];
    m_observer.update(info);
    QVLChecksumResult result{m_hashClass.create()};
    if (secondClass)
        result.secondChecksum = secondClass->create();
    ReadAhead::Piece piece;
    do {
        piece = reader.next(file);
        result.checksum->updateWithData(piece.bytes);
        if (result.secondChecksum)
            result.secondChecksum->updateWithData(piece.bytes);
        m_observer.progress(piece.fault == ReadAhead::Fault::open ? info.size : piece.bytes.size());
    } while (!piece.isLast && !stop.stop_requested());
    if (!piece.isLast)
        return {};

    if (piece.fault != ReadAhead::Fault::none)
        failResult(result, piece.errorNumber);
    else if (m_side == Side::source)
        result.hashCreationTime = QDateTime::currentSecsSinceEpoch();
    if (m_observer.hashed)
        m_observer.hashed(record, info, result, piece.file);
    if (const auto closed = reader.closeFile(); !closed)
        failResult(result, closed.error().code);
    return result;
}

void QVLCreateChecksumOperation::failResult(QVLChecksumResult& result, int errorNumber) const
{
    result.errorNumber = errorNumber;
    result.checksum->failWithErrorCode(static_cast<int>(
        m_side == Side::source ? QVLErrorCode::SourceChecksum : QVLErrorCode::DestinationChecksum));
    result.secondChecksum.reset();
}

} // namespace orvane
