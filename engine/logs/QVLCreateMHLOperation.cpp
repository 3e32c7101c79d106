#include "engine/logs/QVLCreateMHLOperation.h"

#include "engine/logs/LogTexts.h"
#include "engine/logs/QVIMHLCreator.h"

namespace orvane {

bool QVLCreateMHLOperation::hasMatchedChecksum(const QVIFileInfoStruct& info)
{
    return !QVLFileInfoHasError(info) && info.hasDigest(info.kSourceDigest);
}

bool QVLCreateMHLOperation::shouldCreateLogFile() const
{
    return transferInfo().shouldVerify() && QVLLogOperation::shouldCreateLogFile();
}

void QVLCreateMHLOperation::main()
{
    setState(QVLTransferState::CreateMHL);
    sendInfoLog();
    if (!shouldCreateLogFile())
        sendLogMessage(logName() + " - Won't create MHL file");
    else if (const auto written = writeList(); !written)
        reportFailure("Can't create MHL file", written.error());
    logFinished();
}

Result<void> QVLCreateMHLOperation::writeList()
{
    auto draft =
        createRootDirectory().and_then([this] { return LogFile::createDraftIn(directoryPath()); });
    if (!draft)
        return failure(draft.error());

    QVITransferInfo& record = transferInfo();
    QVIMHLCreator creator(std::move(*draft), record.checksumClass(), record.destinationRootPath());
    creator.addTapeInfo(record.userInfo());
    const bool endedEarly =
        record.enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool&) {
            if (!hasMatchedChecksum(info))
                return;
            if (!creator.addHash({info.destinationPath, info.copiedSize, info.modificationTime,
                                  info.digest(info.kSourceDigest), info.hashCreationTime})) {
                sendLogMessage(QString("%1 - Left out '%2': XML cannot carry its name")
                                   .arg(logName(), printableName(info.relativePath)));
            }
            itemLogged();
        });
    if (endedEarly)
        return failure({.description = record.stateDescription()});
    return creator.writeFile(logInfo().mhlLogFilePath());
}

} // namespace orvane
