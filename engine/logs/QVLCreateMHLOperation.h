#pragma once

#include "engine/logs/QVLLogOperation.h"

namespace orvane {

/// Writes the media hash list of a verified transfer: every file whose two checksums matched.
class QVLCreateMHLOperation : public QVLLogOperation {
public:
    using QVLLogOperation::QVLLogOperation;

    static bool hasMatchedChecksum(const QVIFileInfoStruct& info);

    QString logName() const override { return "MHL Log"; }

protected:
    void main() override;
    std::string directoryPath() const override { return QVLLogInfo::mediaHashListsFolder(); }
    bool shouldCreateLogFile() const override;

private:
    Result<void> writeList();
};

} // namespace orvane
