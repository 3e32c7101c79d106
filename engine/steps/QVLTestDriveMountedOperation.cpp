#include "engine/steps/QVLTestDriveMountedOperation.h"

#include "engine/steps/TransferEnds.h"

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
    const TransferEnds ends(transferInfo());
    setDetail(
        ends.tape().forRole("Source drive is not mounted", "Destination drive is not mounted"));
    setState(QVLTransferState::FatalError);
    sendLogMessage(ends.tape().forRole("About to Copy: Source drive is NOT mounted",
                                       "About to Copy: Destination drive is NOT mounted"));
}

} // namespace orvane
