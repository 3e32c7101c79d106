#include "engine/logs/TransferLogHeader.h"

#include "engine/logs/LogTexts.h"
#include "engine/record/QVITransferInfo.h"
#include "engine/record/TransferSession.h"
#include "platform/Host.h"
#include "platform/Paths.h"
#include "platform/Program.h"
#include "platform/Text.h"
#include "platform/ValueTransformers.h"
#include "tapekit/base/DriveKeys.h"

#include <cmath>

namespace orvane {

namespace {

QString row(const QString& key, const QString& value)
{
    return stringByAppendingLine(key, value, kLogKeyWidth);
}

QString row(const QString& key, std::uint64_t count)
{
    return row(key, QString::number(count));
}

QString sizeRow(const QString& key, std::uint64_t bytes)
{
    return row(key, QString("%1 (%2 Bytes)")
                        .arg(QVIDiskSpaceToStringValueTransformer::transformedValue(bytes),
                             QString::number(bytes)));
}

QString applicationBlock()
{
    return row(program::displayName() + ':',
               QString("%1 (%2)").arg(program::version(), program::buildNumber()))
           + row("OS:", host::operatingSystemVersionString()) + row("User:", hostAndUserText())
           + row("LTFS:", TransferSession::sharedSession()->ltfsVersion());
}

/// The tape's side goes by the tape's name, since its mount path means nothing to the reader.
QString locationText(const QVITransferInfo& record, const std::string& path, const QString& name)
{
    const auto mountPath = record.userInfo().value(kQVTLTODeviceMountPath).toString().toStdString();
    if (mountPath.empty() || !isAtOrBelow(path, mountPath))
        return printableName(path);
    return printableName(joinPath(name.toStdString(), record.prettyTapeRelativeSubPath()));
}

QString pathBlock(const QVITransferInfo& record)
{
    QStringList sources;
    for (const std::string& path : record.sourceRootPaths())
        sources << printableName(path);
    const QString sourceRows =
        sources.size() > 1
            ? stringByAppendingLines("Sources:", sources, kLogKeyWidth)
            : row("Source:", locationText(record, record.sourceRootPath(), record.sourceName()));
    return sourceRows
           + row("Destination:",
                 locationText(record, record.destinationRootPath(), record.destinationName()));
}

QString dateBlock(const QVITransferInfo& record)
{
    const auto milliseconds = static_cast<double>(record.startDate().msecsTo(record.endDate()));
    return row("Started:", shortDateAndMediumTimeText(record.startDate()))
           + row("Finished:", shortDateAndMediumTimeText(record.endDate()))
           + row("Duration:",
                 QString::number(std::ceil(milliseconds / 100) / 10, 'f', 1) + " seconds");
}

QString vendorBlock(const QVariantMap& tape)
{
    return row("Vendor:", textOrDash(tape, kQVTLTOVendorNameKey))
           + row("Product:", textOrDash(tape, kQVTLTOProductNameKey));
}

QString tapeBlock(const QVariantMap& tape)
{
    return row("Tape Name:", textOrDash(tape, kQVTLTOTapeNameKey))
           + row("Tape Serial:", textOrDash(tape, kQVTLTOSerialNameKey));
}

QString clarivoBlock(const QVITransferInfo& record)
{
    return row("Clarivo Score:", record.clarivoScore())
           + row("Clarivo Value:", QString::asprintf("%4.2f", record.clarivoRawScore()));
}

QString spanningBlock(const QVITransferInfo& record, const QList<QVariantMap>& tapes)
{
    const std::uint64_t percentage = record.transferSize().completedProgressPercentageInTransfer();
    QString block = row("Spanning Label:", record.spanningMediaPoolName())
                    + row("Spanning Part:", QString::number(tapes.size()))
                    + row("Progress:", QString::number(percentage) + '%');

    for (qsizetype part = 1; part < tapes.size(); ++part) {
        const QVariantMap& tape = tapes[part - 1];
        QString text = QString::number(part) + " - " + tape.value(kQVTLTOTapeNameKey).toString();
        if (const QString serial = tape.value(kQVTLTOSerialNameKey).toString(); !serial.isEmpty())
            text += " (" + serial + ')';
        block += row(part == 1 ? "Previous Parts:" : "", text);
    }
    return block;
}

QString duplicateBlock(const QVITransferInfo& record)
{
    return row("Found Duplicates:", record.duplicateFileCount())
           + sizeRow("Total Size:", record.duplicateBytesCount());
}

QString statisticsBlock(const QVITransferInfo& record)
{
    const QString gap = row({}, QString());
    return row("Items Selected:", record.itemsSelected())
           + row("Items Archived:", record.completedItemCount())
           + row("Items Remaining:", record.itemsRemaining()) + gap
           + row("Filtered Out:", record.itemsSkippedInSpan())
           + sizeRow("Filtered Out Size:", record.bytesSkippedInSpan()) + gap
           + sizeRow("Total Size:", record.copiedBytesCount())
           + row("Verification:", record.checksumPrettyName());
}

} // namespace

QString transferLogHeader(const QVITransferInfo& record)
{
    QList<QVariantMap> tapes = record.spanningInfos();
    // A tape that nothing reached is still the one that this part of the transfer was for.
    if (const QVLSpanningPart part = record.transferSize().part();
        part.isEmpty() && !part.info.isEmpty())
        tapes.append(part.info);
    const QVariantMap tape = tapes.isEmpty() ? record.userInfo() : tapes.last();

    QStringList blocks{applicationBlock(), pathBlock(record), dateBlock(record), vendorBlock(tape),
                       tapeBlock(tape)};
    if (record.clarivoRawScore() != 0)
        blocks << clarivoBlock(record);
    if (record.isSpanning())
        blocks << spanningBlock(record, tapes);
    if (record.duplicateFileCount() != 0)
        blocks << duplicateBlock(record);
    blocks << statisticsBlock(record)
           << transferLogStatus(record.transferState(), record.stateDescription());
    return blocks.join('\n');
}

QString transferLogStatus(QVLTransferState state, const QString& reason)
{
    return row("Status:", QVLStringFromTransferState(state))
           + (reason.isEmpty() ? QString() : row("Reason:", reason));
}

} // namespace orvane
