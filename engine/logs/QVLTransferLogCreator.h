#pragma once

#include "engine/logs/LogFile.h"
#include "engine/record/QVITransferInfo.h"

namespace orvane {

/// Lays out a transfer log. The transfer-log step owns it, and it owns the file: a draft until
/// finalizeLog().
class QVLTransferLogCreator {
public:
    enum class Checksums { omit, list };

    QVLTransferLogCreator(LogFile file, const ChecksumClass& checksumClass);

    const std::string& path() const { return m_file.path(); }

    void createHeaderWithTransferInfo(const QVITransferInfo& record);

    /// The items that follow are numbered from 1.
    void beginSection(const QString& title);
    bool isInSection() const { return m_nextIndex != 0; }

    /// With the reason why the hash list leaves the file out, when it does.
    void addTransferLogForFile(const QVIFileInfoStruct& info, Checksums checksums,
                               const std::optional<QString>& whyNotInHashList = std::nullopt);
    /// With what else there is to say of the failure, after its status's text.
    void addWarningLogForFile(const QVIFileInfoStruct& info, const QString& errorDetail = {});
    void addSkippedFile(const SkippedFile& file);
    /// The earlier item of the name, and what it is called now.
    void addSetAsideItem(const SetAsideItem& item);

    /// Gives the whole log the first free name after `path`. Fails, and leaves nothing, when any
    /// of the log could not be written.
    Result<void> finalizeLog(const std::string& path) { return m_file.publishAs(path); }
    /// Leaves the log unfinished, as a draft for the next start to keep as cut off.
    void keepAsCutOff() { m_file.keepAsCutOff(); }

private:
    void addLogWithKey(const QString& key, const QString& value);
    void appendNameAndPath(std::string_view path);
    void appendItemLogWithPath(std::string_view path, std::uint64_t size);
    void appendChecksums(const QVIFileInfoStruct& info);
    /// The transfer's, unless the record's digests are of the kind that its archive took.
    const ChecksumClass& checksumClassOfDigests(const QVIFileInfoStruct& info) const;

    LogFile m_file;
    const ChecksumClass& m_checksumClass;
    std::uint64_t m_nextIndex = 0;
};

} // namespace orvane
