#pragma once

#include "engine/QVLOperation.h"

namespace orvane {

/// The first step: builds the disk side's tree and compares it with the tape's, so that planning
/// knows what the destination holds already.
class QVLDuplicateDetectOperation : public QVLOperation {
public:
    using QVLOperation::QVLOperation;

    /// Whether an earlier part of this archive has built the tree, whose marks must stay.
    bool isSpanningTransfer() const;

    QString logName() const override { return "Duplicate Detect"; }
    QString logResults() const override;

protected:
    void main() override;

private:
    /// What was selected, but has left the tape's tree since, becomes an item that fails.
    void keepVanishedSelection();
    void populateDiskFileItem();
    /// Where the selected items of the tape will land.
    std::vector<std::string> retrieveDestinations() const;
    void findDuplicatesOnTape();
    void findDuplicatesOnDisk();
};

} // namespace orvane
