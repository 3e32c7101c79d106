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
    const bool isTapeTheDestination = transferInfo().direction().destination == Medium::tape;
    setDetail(isTapeTheDestination ? "Destination drive is not mounted"
                                   : "Source drive is not mounted");
    setState(QVLTransferState::FatalError);
    sendLogMessage(isTapeTheDestination ? "About to Copy: Destination drive is NOT mounted"
                                        : "About to Copy: Source drive is NOT mounted");
}

} // namespace orvane
