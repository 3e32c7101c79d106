#pragma once

#include "engine/record/QVIFileInfoStruct.h"
#include "engine/record/QVLTransferState.h"

#include <QDateTime>

#include <set>

namespace orvane {

/// The statistics of one transfer, counted from its file records. A plain value.
class QVLTransferAnalytic {
public:
    /// `userInfo` is the tape's information.
    QVLTransferAnalytic(QDateTime startDate, QVLTransferType type, QVariantMap userInfo);

    QVLTransferType type() const { return m_type; }
    void sendWithState(QVLTransferState state, std::span<const QVIFileInfoStruct> fileInfos);
    /// The figures under numbered titles; what is not known is left out.
    QVariantMap sendProperties() const;

private:
    void countCopy(const QVIFileInfoStruct& info);
    void countVerification(const QVIFileInfoStruct& info);

    QDateTime m_startDate;
    QVLTransferType m_type;
    QVariantMap m_userInfo;
    QVLTransferState m_state = QVLTransferState::Ready;
    quint64 m_fileAmount = 0;
    quint64 m_filesCopied = 0;
    quint64 m_filesCopiedWithError = 0;
    quint64 m_filesWithXAttrCopiedWithError = 0;
    quint64 m_filesSkipped = 0;
    quint64 m_filesExistingSkipped = 0;
    quint64 m_filesNotCopiedWithError = 0;
    quint64 m_filesChecksumFailed = 0;
    quint64 m_filesChecksumPassed = 0;
    std::set<QString> m_failedFileExtensions;
    std::set<QString> m_failedChecksumExtensions;
};

} // namespace orvane
