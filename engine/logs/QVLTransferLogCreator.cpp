#include "engine/logs/QVLTransferLogCreator.h"

#include "engine/logs/LogTexts.h"
#include "engine/logs/TransferLogHeader.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace orvane {

namespace {

constexpr std::string_view kEmptyLine = "\n";

} // namespace

QVLTransferLogCreator::QVLTransferLogCreator(LogFile file, const ChecksumClass& checksumClass)
    : m_file(std::move(file))
    , m_checksumClass(checksumClass)
{}

void QVLTransferLogCreator::createHeaderWithTransferInfo(const QVITransferInfo& record)
{
    m_file.append(transferLogHeader(record));
}

void QVLTransferLogCreator::beginSection(const QString& title)
{
    m_file.append("\n\n-- " + title + " --\n");
    m_nextIndex = 1;
}

void QVLTransferLogCreator::addTransferLogForFile(const QVIFileInfoStruct& info,
                                                  Checksums checksums,
                                                  const std::optional<QString>& whyNotInHashList)
{
    appendItemLogWithPath(info.relativePath, info.size);
    if (checksums == Checksums::list && !info.isDirectory)
        appendChecksums(info);
    if (info.hasNoArchiveMark) {
        addLogWithKey("Archive checksum:",
                      checksums == Checksums::list
                          ? "none was kept when it was archived, so it was compared with the "
                            "tape alone"
                          : "none was kept when it was archived");
    }
    if (whyNotInHashList)
        addLogWithKey("Hash list:", "not in the hash list: " + *whyNotInHashList);
    m_file.append(kEmptyLine);
}

void QVLTransferLogCreator::addWarningLogForFile(const QVIFileInfoStruct& info,
                                                 const QString& errorDetail)
{
    const std::uint64_t copied = info.copiedSize == info.kNotCopied ? 0 : info.copiedSize;
    appendNameAndPath(info.relativePath);
    addLogWithKey("Copied:", QString("%1 / %2 bytes").arg(copied).arg(info.size));
    QString error = QVLStringFromFileStatus(info.status).replace("couldn’t", "could not");
    if (!errorDetail.isEmpty())
        error += ": " + errorDetail;
    addLogWithKey("Error:", error);
    appendChecksums(info);
    m_file.append(kEmptyLine);
}

void QVLTransferLogCreator::addSkippedFile(const SkippedFile& file)
{
    appendItemLogWithPath(file.path, file.size);
    m_file.append(kEmptyLine);
}

void QVLTransferLogCreator::addSetAsideItem(const SetAsideItem& item)
{
    appendNameAndPath(item.path);
    addLogWithKey("Set aside as:", printableName(item.name));
    if (item.wasUnverified)
        addLogWithKey("Earlier copy:", "not verified: its transfer ended before it was read back");
    m_file.append(kEmptyLine);
}

void QVLTransferLogCreator::addLogWithKey(const QString& key, const QString& value)
{
    m_file.append(stringByAppendingLine(key, value, kLogKeyWidth));
}

void QVLTransferLogCreator::appendNameAndPath(std::string_view path)
{
    const std::string parent = parentPath(path);
    addLogWithKey('#' + QString::number(m_nextIndex++) + ':',
                  printableName(lastPathComponent(path)));
    addLogWithKey("Path:", parent.empty() ? "/" : printableName(parent));
}

void QVLTransferLogCreator::appendItemLogWithPath(std::string_view path, std::uint64_t size)
{
    appendNameAndPath(path);
    addLogWithKey("Size:", fileSizeText(size) + " (" + QString::number(size) + " bytes)");
}

/// A side that was not read, as for every link, has an empty slot and shows "-".
void QVLTransferLogCreator::appendChecksums(const QVIFileInfoStruct& info)
{
    const ChecksumClass& kind = checksumClassOfDigests(info);
    addLogWithKey("Source hash:", kind.stringForBytes(info.digests[info.kSourceDigest]));
    addLogWithKey("Destination hash:", kind.stringForBytes(info.digests[info.kDestinationDigest]));
}

const ChecksumClass&
QVLTransferLogCreator::checksumClassOfDigests(const QVIFileInfoStruct& info) const
{
    if (info.digestLength == m_checksumClass.length)
        return m_checksumClass;
    for (const ChecksumClass* candidate : preferences::allChecksumClasses()) {
        if (candidate->length == info.digestLength && !candidate->valueIsText)
            return *candidate;
    }
    return m_checksumClass;
}

} // namespace orvane
