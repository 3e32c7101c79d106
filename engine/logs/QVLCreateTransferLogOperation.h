#pragma once

#include "engine/logs/QVLLogOperation.h"

namespace orvane {

class QVLTransferLogCreator;

/// Writes the transfer log: the header, then the failed, transferred, duplicate and skipped items,
/// and, when a spanning archive ends with this part before every item has a tape, those left. A
/// warning that comes once the log is in place puts it in place again, with the new outcome.
class QVLCreateTransferLogOperation : public QVLLogOperation {
public:
    using QVLLogOperation::QVLLogOperation;

    QString logName() const override { return "Transfer Log"; }

protected:
    void main() override;

private:
    Result<void> writeLog();
    /// The log at `path` whole again, with `now` in place of the outcome that it says.
    static Result<void> amend(const std::string& path, const LateWarnings::Outcome& written,
                              const LateWarnings::Outcome& now);
    void listFailedItems(QVLTransferLogCreator& creator);
    void listTransferredItems(QVLTransferLogCreator& creator);
    void listDuplicateItems(QVLTransferLogCreator& creator);
    void listSkippedItems(QVLTransferLogCreator& creator);
    void listSetAsideItems(QVLTransferLogCreator& creator);
    void listItemsOnNoTape(QVLTransferLogCreator& creator);
};

} // namespace orvane
