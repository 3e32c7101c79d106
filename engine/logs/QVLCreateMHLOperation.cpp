#include "engine/logs/QVLCreateMHLOperation.h"

#include "engine/logs/LogTexts.h"

namespace orvane {

bool QVLCreateMHLOperation::hasMatchedChecksum(const QVIFileInfoStruct& info)
{
    return !QVLFileInfoHasError(info) && info.hasDigest(info.kSourceDigest);
}

QVIMHLCreator::Names QVLCreateMHLOperation::namesOn(const QVITransferInfo& record)
{
    return record.isArchive() ? QVIMHLCreator::Names::composed : QVIMHLCreator::Names::asGiven;
}

bool QVLCreateMHLOperation::isListed(const QVIFileInfoStruct& info)
{
    return !info.isDirectory && hasMatchedChecksum(info);
}

std::optional<QString> QVLCreateMHLOperation::reasonLeftOut(const QVITransferInfo& record,
                                                            const QVIFileInfoStruct& info)
{
    if (!record.shouldVerify() || !isListed(info))
        return std::nullopt;
    return QVIMHLCreator::reasonNameCannotBeListed(QVIMHLCreator::fileName(
        info.destinationPath, record.destinationRootPath(), namesOn(record)));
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
    const std::string path = logInfo().mhlLogFilePath();
    auto draft = createRootDirectory().and_then([&path] { return LogFile::createDraftFor(path); });
    if (!draft)
        return failure(draft.error());

    QVITransferInfo& record = transferInfo();
    QVIMHLCreator creator(std::move(*draft), record.checksumClass(), record.destinationRootPath(),
                          namesOn(record));
    creator.addTapeInfo(record.userInfo());
    const bool endedEarly =
        record.enumerateContent([&](const QVIFileInfoStruct& info, std::size_t, bool& stop) {
            if ((stop = isCancelled()) || !isListed(info))
                return;
            if (!creator.addHash({info.destinationPath, info.copiedSize, info.modificationTime,
                                  info.digest(info.kSourceDigest), info.hashCreationTime})) {
                sendLogMessage(QString("%1 - Left out '%2': XML cannot carry its name")
                                   .arg(logName(), printableName(info.relativePath)));
            }
            itemLogged();
        });
    if (isCancelled()) {
        creator.keepAsCutOff();
        return failure(cutOffAtQuit());
    }
    if (endedEarly)
        return failure({.description = record.stateDescription()});
    return creator.writeFile(path);
}

} // namespace orvane
