#pragma once

#include "engine/logs/QVLLogOperation.h"

namespace orvane {

class QVLTransferLogCreator;

/// Writes the transfer log: the header, then the failed, transferred, duplicate and skipped items,
/// and, when a spanning archive ends with this part before every item has a tape, those left.
class QVLCreateTransferLogOperation : public QVLLogOperation {
public:
    using QVLLogOperation::QVLLogOperation;

    QString logName() const override { return "Transfer Log"; }

protected:
    void main() override;

private:
    Result<void> writeLog();
    void listFailedItems(QVLTransferLogCreator& creator);
    void listTransferredItems(QVLTransferLogCreator& creator);
    void listDuplicateItems(QVLTransferLogCreator& creator);
    void listSkippedItems(QVLTransferLogCreator& creator);
    void listItemsOnNoTape(QVLTransferLogCreator& creator);
};

} // namespace orvane
