#include "engine/steps/QVLTestDriveMountedOperation.h"

namespace orvane {

void QVLTestDriveMountedOperation::main()
{
    setState(QVLTransferState::TestDriveMounted);
    sendInfoLog();

    const auto root = transferInfo().openTapeRoot();
    if (root)
        return;

    transferInfo().addError(root.error());
    transferInfo().completedWithTransferState(QVLTransferState::Failed,
                                              detailedLocalizedDescription(root.error()));
    setDetail(isArchive() ? "Destination drive is not mounted" : "Source drive is not mounted");
    setState(QVLTransferState::FatalError);
    sendLogMessage(isArchive() ? "About to Copy: Destination drive is NOT mounted"
                               : "About to Copy: Source drive is NOT mounted");
}

} // namespace orvane
