#pragma once

#include "engine/steps/QVLIndexOperation.h"

namespace orvane {

/// Plans a retrieve: measures the selected items of the tape against the free space of the
/// destination disk. A retrieve never spans.
class QVLIndexDriveOperation : public QVLIndexOperation {
public:
    using QVLIndexOperation::QVLIndexOperation;

    QString logResults() const override;

protected:
    void indexSelection() override;
    void analyzeIndex() override;
    /// A retrieve never spans.
    void markAsPlanned(QVTLTFSFileItem&) override {}
    /// A disk keeps names as they are given, so only the same bytes are the same item.
    void claimDestination(QVIFileInfoStruct& info) override;
};

} // namespace orvane
