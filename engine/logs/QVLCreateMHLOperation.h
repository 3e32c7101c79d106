#pragma once

#include "engine/logs/QVIMHLCreator.h"
#include "engine/logs/QVLLogOperation.h"

namespace orvane {

/// Writes the media hash list of a verified transfer: every file whose two checksums matched.
class QVLCreateMHLOperation : public QVLLogOperation {
public:
    using QVLLogOperation::QVLLogOperation;

    static bool hasMatchedChecksum(const QVIFileInfoStruct& info);

    /// Why the record's hash list leaves out a file that it would list; nothing when it lists the
    /// file, or has no place for it.
    static std::optional<QString> reasonLeftOut(const QVITransferInfo& record,
                                                const QVIFileInfoStruct& info);

    QString logName() const override { return "MHL Log"; }

protected:
    void main() override;
    std::string directoryPath() const override { return QVLLogInfo::mediaHashListsFolder(); }
    bool shouldCreateLogFile() const override;

private:
    static QVIMHLCreator::Names namesOn(const QVITransferInfo& record);
    static bool isListed(const QVIFileInfoStruct& info);
    Result<void> writeList();
};

} // namespace orvane
