#pragma once

#include "engine/logs/QVLLogOperation.h"

namespace orvane {

/// Adds an archive's items to the tape's catalogue and tree from the file records alone, without
/// reading the tape. The transfer chains re-index the tape instead.
class QVLUpdateTapeCatalogOperation : public QVLLogOperation {
public:
    using QVLLogOperation::QVLLogOperation;

    std::string tapeCatalogPath() const;

    QString logName() const override { return "Update Tape Catalog"; }

protected:
    void main() override;
    std::string directoryPath() const override;

private:
    Result<void> createTapeCatalogFolder() const;
    void catalogCopiedItems();
    void linkIntoMediaPool() const;
};

} // namespace orvane
