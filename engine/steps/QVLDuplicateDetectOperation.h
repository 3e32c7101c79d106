#pragma once

#include "engine/steps/QVLOperation.h"
#include "engine/steps/QVLSelectionEnumerator.h"
#include "engine/steps/TransferEnds.h"

#include <QCoreApplication>

#include <vector>

namespace orvane {

class QVTLTFSFileItem;

/// The first step: builds the disk side's tree and compares it with the tape's, so that planning
/// knows what the destination holds already.
class QVLDuplicateDetectOperation : public QVLOperation {
    Q_DECLARE_TR_FUNCTIONS(QVLDuplicateDetectOperation)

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
    /// Files that no written index holds show on the volume, yet a failing ltfs takes them away:
    /// until the index is written they are not on the tape. Returns false when it cannot be.
    bool writeOutstandingIndex();
    bool readSelection();
    bool readArchiveDestination();
    bool readTapeSelection();
    bool readRetrieveDestinations();
    using NameOfItem = const std::string& (QVTLTFSFileItem::*)() const;
    using Populate = void (QVLSelectionEnumerator::*)();
    /// Builds the disk's tree from the paths, showing each item by the name that it is given.
    void populateDiskFileItem(const std::vector<std::string>& paths, NameOfItem shownName,
                              Populate populate);
    /// Where the selected items of the tape will land.
    std::vector<std::string> retrieveDestinations() const;
    /// The archive's selected items in the source's tree, each of which lands in the destination.
    std::vector<QVTLTFSFileItem*> selectionRoots() const;
    /// Each returns whether the step goes on.
    bool findDuplicatesOnTape(const TransferEnd& tape);
    bool findDuplicatesOnDisk(const TransferEnd& disk);
};

} // namespace orvane
