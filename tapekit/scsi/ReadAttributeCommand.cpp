#include "tapekit/scsi/ReadAttributeCommand.h"

#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/CDB.h"
#include "tapekit/scsi/ClarivoKeys.h"
#include "tapekit/scsi/MAMAttributes.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSILibState.h"
#include "tapekit/scsi/SCSITask.h"

namespace orvane {
namespace {

constexpr std::uint32_t kAllocationLength = 0x10000;
constexpr int kListHeaderSize = 4;
constexpr int kAttributeHeaderSize = 5;

tl::unexpected<Error> refuseOverrun()
{
    return failCheck("SCSILib ReadAttributes: bad dlen");
}

/// The valid UTF-8, without its control characters and padding.
QString printableText(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    return text.removeIf([](QChar character) {
        return character == QChar::ReplacementCharacter
               || character.category() == QChar::Other_Control;
    });
}

QVariant attributeValue(int identifier, MAMFormat format, const QByteArray& bytes)
{
    if (identifier >= kClarivoFirstAttribute
        && identifier < kClarivoFirstAttribute + kClarivoBlockCount)
        return bytes.left(kClarivoStoredBlockSize).leftJustified(kClarivoBlockSize, '\0');
    if (format == MAMFormat::Binary)
        return bytes;
    if (format == MAMFormat::Text)
        return printableText(bytes);
    return QString::fromLatin1(
        identifier == kMAMBarcode ? bytes.left(getLengthForAttribute(kMAMBarcode)) : bytes);
}

Result<QVariantMap> parseValues(const QByteArray& list)
{
    QVariantMap attributes;
    for (int at = 0; at < list.size();) {
        const int identifier = fieldAt(list, at, 2);
        const auto format = MAMFormat(fieldAt(list, at + 2) & 3);
        const int length = fieldAt(list, at + 3, 2);
        at += kAttributeHeaderSize;
        if (at + length > list.size())
            return refuseOverrun();
        if (format == MAMFormat::Reserved)
            return failCheck("SCSILib ReadAttributes: bad format");

        if (identifier == kMAMTextLocalizationIdentifier && length > 0) {
            const QByteArray encoding =
                sCSILibEncodingForTextLocalizationIdentifier(fieldAt(list, at));
            LockedSCSILibState()->lastUsedEncoding = encoding;
        }
        attributes[numberKey(identifier)] =
            attributeValue(identifier, format, list.sliced(at, length));
        at += length;
    }
    return attributes;
}

Result<QVariantMap> parseIdentifiers(const QByteArray& list)
{
    if (list.size() % 2 != 0)
        return refuseOverrun();
    QVariantMap identifiers;
    for (int at = 0; at < list.size(); at += 2)
        identifiers[numberKey(fieldAt(list, at, 2))] = true;
    return identifiers;
}

Result<QVariantMap> parseAnswer(MAMServiceAction action, const QByteArray& data)
{
    if (data.size() < kListHeaderSize)
        return failCheck("SCSILib ReadAttributes: bad transferCount");
    if (action == MAMServiceAction::LogicalVolumeList
        || action == MAMServiceAction::PartitionList) {
        if (fieldAt(data, 0, 2) != 2)
            return failCheck("SCSILib ReadAttributes: bad outbuf0");
        return QVariantMap{{"first", fieldAt(data, 2)}, {"count", fieldAt(data, 3)}};
    }
    const auto available = static_cast<qsizetype>(bigEndianAt(data, 0, kListHeaderSize));
    if (kListHeaderSize + available > data.size())
        return refuseOverrun();
    const QByteArray list = data.sliced(kListHeaderSize, available);
    return action == MAMServiceAction::AttributeValues ? parseValues(list) : parseIdentifiers(list);
}

bool isKnown(MAMServiceAction action)
{
    return (action >= MAMServiceAction::AttributeValues
            && action <= MAMServiceAction::PartitionList)
           || action == MAMServiceAction::SupportedAttributes;
}

} // namespace

Result<QVariantMap> SCSILibSendReadAttributesCommand(ScsiTransport& device, MAMServiceAction action,
                                                     int partition, bool cache)
{
    if (!isKnown(action))
        return failCheck("SCSILib ReadAttributes: bad serviceAction");
    const auto cdb = CDBBuilder(SCSIOpCode::ReadAttribute)
                         .bits(1, 4, 0, static_cast<unsigned>(action))
                         .byte(7, partition)
                         .bytes(10, 13, kAllocationLength)
                         .bits(14, 0, 0, cache)
                         .build();
    return runQuery(device, cdb, kAllocationLength, std::bind_front(parseAnswer, action));
}

} // namespace orvane
