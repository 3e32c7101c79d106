#include "engine/logs/QVLLogOperation.h"

#include "platform/Files.h"

namespace orvane {

QString QVLLogOperation::logResults() const
{
    return QString("Processed %1 files (seg %2/%3)")
        .arg(processedFilesCount(), 7)
        .arg(transferInfo().contentSegmentNumber())
        .arg(transferInfo().contentSegmentCount());
}

Result<void> QVLLogOperation::createRootDirectory() const
{
    return createDirectories(directoryPath());
}

bool QVLLogOperation::shouldCreateLogFile() const
{
    return transferInfo().itemsToProcess() != 0;
}

QVLLogInfo QVLLogOperation::logInfo() const
{
    const QVITransferInfo& record = transferInfo();
    return {record.sourceRootDescription(), record.destinationName(), record.startDate()};
}

void QVLLogOperation::itemLogged()
{
    if (shouldSendIntermediateResultsLogAfterIncrementingProcessedFileCount())
        sendResultsLog();
}

void QVLLogOperation::reportFailure(const QString& message, const Error& error)
{
    sendLogMessage(logName() + " - ERROR: " + message);
    sendLogMessage(logName() + " - " + error.toString());
    m_error = error;
    m_error->description = QString("%1 (%2)").arg(message, error.description);
    transferInfo().turnSuccessIntoWarnings(*m_error);
}

Error QVLLogOperation::cutOffAtQuit()
{
    return {.description = "Orvane quit before it was whole; the next start keeps it as cut off"};
}

void QVLLogOperation::logFinished() const
{
    sendResultsLog();
    sendLogMessage(logName() + " - Finished");
}

} // namespace orvane
