#include "engine/record/QVLTransferAnalytic.h"

#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/base/DriveKeys.h"

namespace orvane {

QVLTransferAnalytic::QVLTransferAnalytic(QDateTime startDate, QVLTransferType type,
                                         QVariantMap userInfo)
    : m_startDate(std::move(startDate))
    , m_type(type)
    , m_userInfo(std::move(userInfo))
{}

void QVLTransferAnalytic::sendWithState(QVLTransferState state,
                                        std::span<const QVIFileInfoStruct> fileInfos)
{
    m_state = state;
    m_fileAmount = fileInfos.size();
    for (const auto& info : fileInfos) {
        countCopy(info);
        countVerification(info);
    }
}

QVariantMap QVLTransferAnalytic::sendProperties() const
{
    const auto list = [](const std::set<QString>& texts) {
        return QStringList(texts.begin(), texts.end());
    };
    QVariantMap properties{
        {"01 Started At", m_startDate},
        {"02 Completed At", QDateTime::currentDateTime()},
        {"03 LTO Generation", m_userInfo.value(kQVTLTOGenerationNameKey)},
        {"04 LTO Vendor Name", m_userInfo.value(kQVTLTOVendorNameKey)},
        {"05 LTO Product Name", m_userInfo.value(kQVTLTOProductNameKey)},
        {"06 LTO Serial Name", m_userInfo.value(kQVTLTODeviceSerialNameKey)},
        {"07 Thunderbolt Serial Name", m_userInfo.value(kQVTLTOThunderboltDeviceSerialNameKey)},
        {"08 Transfer State", QVLStringFromTransferState(m_state)},
        {"09 File Amount", m_fileAmount},
        {"10 Files Copied", m_filesCopied},
        {"11 Files Copied with Error", m_filesCopiedWithError},
        {"12 Files Not Copied with Error", m_filesNotCopiedWithError},
        {"13 Files Verified", m_filesChecksumPassed + m_filesChecksumFailed},
        {"14 Files Failed Checksum", m_filesChecksumFailed},
        {"15 Files Passed Checksum", m_filesChecksumPassed},
        {"16 Files Skipped without Reason", m_filesSkipped},
        {"17 Files Skipped because they Exist", m_filesExistingSkipped},
        {"18 Files Copied With Error Extensions", list(m_failedFileExtensions)},
        {"19 Files Failed Checksum Extensions", list(m_failedChecksumExtensions)},
        {"20 Files Copied With Error XAtttributes", m_filesWithXAttrCopiedWithError},
    };
    properties.removeIf([](QVariantMap::iterator entry) { return !entry->isValid(); });
    return properties;
}

void QVLTransferAnalytic::countCopy(const QVIFileInfoStruct& info)
{
    if (info.status == FileStatus::Duplicate) {
        ++m_filesExistingSkipped;
        return;
    }
    if (info.copiedSize != info.size) {
        ++(QVLFileInfoHasError(info) ? m_filesNotCopiedWithError : m_filesSkipped);
        return;
    }
    ++m_filesCopied;
    if (!QVLFileInfoHasError(info))
        return;
    ++m_filesCopiedWithError;
    m_filesWithXAttrCopiedWithError += info.hasExtendedAttributes;
    m_failedFileExtensions.insert(toQString(pathExtension(info.sourcePath)));
}

void QVLTransferAnalytic::countVerification(const QVIFileInfoStruct& info)
{
    if (!info.hasDigest(info.kSourceDigest) || !info.hasDigest(info.kDestinationDigest))
        return;
    if (std::ranges::equal(info.digest(info.kSourceDigest), info.digest(info.kDestinationDigest))) {
        ++m_filesChecksumPassed;
        return;
    }
    ++m_filesChecksumFailed;
    m_failedChecksumExtensions.insert(toQString(pathExtension(info.sourcePath)));
}

} // namespace orvane
