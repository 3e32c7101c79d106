#include "engine/steps/QVLClarivoAnalysisOperation.h"

#include "platform/UserDefaults.h"
#include "tapekit/drives/QVTLTODriveManager.h"
#include "tapekit/ltfs/LTFSDefaults.h"
#include "tapekit/scsi/ClarivoKeys.h"

namespace orvane {

void QVLClarivoAnalysisOperation::main()
{
    setState(QVLTransferState::ClarivoAnalysis);
    const bool isDisabled =
        UserDefaults::standard().integerForKey(kQVTLTODefaultsDisableClarivoSupport) == 1;
    if (isDisabled || !drive()->clarivoCartridgeID() || !transferInfo().didUnmountTape())
        return;
    sendInfoLog();
    if (!isCancelled())
        analyzeClarivoAndGetResults();
}

void QVLClarivoAnalysisOperation::analyzeClarivoAndGetResults()
{
    const QVariantMap result = driveManager().synchronousAnalyzeClarivo(drive());
    if (result.contains(kClarivoAnalysisErrorKey)) {
        sendLogMessage("Couldn't analyze Clarivo: "
                       + result[kClarivoAnalysisErrorKey].value<Error>().description);
        return;
    }
    transferInfo().setClarivoScore(result[kORVClarivoScore].toString(),
                                   result[kORVClarivoRawScore].toDouble());
    sendResultsLog();
}

} // namespace orvane
