#include "tapekit/scsi/WriteAttributeCommands.h"

#include "platform/Text.h"
#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/MAMAttributes.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSITask.h"

#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace orvane {
namespace {

constexpr int kListHeaderSize = 4;
constexpr int kLongestText = 160;
constexpr int kLongestValue = 0xFFFF;
constexpr std::chrono::milliseconds kCalibrationTimeout{5000};

QByteArray listEntry(int identifier, MAMFormat format, const QByteArray& value)
{
    return bigEndianBytes(identifier, 2) + bigEndianBytes(static_cast<unsigned>(format), 1)
           + bigEndianBytes(value.size(), 2) + value;
}

Result<void> sendList(ScsiTransport& device, const QByteArray& list,
                      std::chrono::milliseconds timeout, int partition = 0,
                      bool writeThrough = false)
{
    const auto cdb = CDBBuilder(SCSIOpCode::WriteAttribute)
                         .bits(1, 0, 0, writeThrough)
                         .byte(7, partition)
                         .bytes(10, 13, list.size())
                         .build();
    if (!cdb)
        return failCommand(cdb.error());
    return runTask(device, {.cdb = *cdb, .dataOut = list, .timeout = timeout})
        .completionOr(writeMAMAttributesCommandErrorWithMessage);
}

Result<void> writeAttribute(ScsiTransport& device, int identifier, const QByteArray& value,
                            std::chrono::milliseconds timeout)
{
    const QByteArray entry =
        listEntry(identifier, getTypeForAttribute(identifier),
                  value.leftJustified(getLengthForAttribute(identifier), '\0', true));
    // This length counts itself, which the standard's does not. Drives go by the command's.
    return sendList(device, bigEndianBytes(kListHeaderSize + entry.size(), kListHeaderSize) + entry,
                    timeout);
}

std::optional<QByteArray> encodedText(const QString& text)
{
    const QByteArray encoding = LockedSCSILibState()->lastUsedEncoding;
    QStringEncoder encoder(encoding.constData());
    if (!encoder.isValid())
        return std::nullopt;
    const QByteArray bytes = encoder(text);
    return encoder.hasError() ? std::nullopt : std::optional(bytes);
}

std::optional<QByteArray> encodedValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: return encodedText(value.toString());
    case QMetaType::QByteArray: return value.toByteArray();
    default:
        bool isNumber = false;
        const quint64 number = value.toULongLong(&isNumber);
        return isNumber ? std::optional(bigEndianBytes(number, sizeof number)) : std::nullopt;
    }
}

} // namespace

Result<void> SCSILibSendWriteAttributeCommand(ScsiTransport& device, int identifier,
                                              const QString& text)
{
    const bool isBinary = getTypeForAttribute(identifier) == MAMFormat::Binary;
    const int room = isBinary ? 0 : std::min(getLengthForAttribute(identifier), kLongestText);
    const std::string value(truncatedUtf8(text.toStdString(), room));
    return writeAttribute(device, identifier, QByteArray::fromStdString(value), commandTimeout());
}

Result<void> SCSILibSendWriteAttributeCommandClarivo(ScsiTransport& device, int identifier,
                                                     const QByteArray& block)
{
    return writeAttribute(device, identifier, block, kCalibrationTimeout);
}

Result<void> WriteMAMAttributes(ScsiTransport& device, const std::map<int, QVariant>& attributes,
                                int partition, bool writeThrough)
{
    if (attributes.empty())
        return failCheck("SCSILib WriteAttributes: bad values count");
    QByteArray entries;
    for (const auto& [identifier, value] : attributes) {
        const auto bytes = encodedValue(value);
        if (!bytes)
            return failCheck("SCSILib WriteAttributes: bad value ");
        if (bytes->size() > kLongestValue)
            return failCheck("SCSILib WriteAttributes: bad plen ");
        const bool isText = value.typeId() == QMetaType::QString;
        entries += listEntry(identifier, isText ? MAMFormat::Ascii : MAMFormat::Binary, *bytes);
    }
    return sendList(device, bigEndianBytes(entries.size(), kListHeaderSize) + entries,
                    commandTimeout(), partition, writeThrough);
}

} // namespace orvane
