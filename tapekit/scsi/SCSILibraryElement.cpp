#include "tapekit/scsi/SCSILibraryElement.h"

#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/SCSIErrors.h"

namespace orvane {
namespace {

constexpr int kHeaderSize = 8; // of the report, and of each page
constexpr int kShortestDescriptor = 12;
constexpr int kDefaultDescriptorSize = 16;
constexpr int kVolumeTagSize = 36;

tl::unexpected<Error> refuse(const QString& text)
{
    return failure(readElementCommandErrorWithMessage(text));
}

QString volumeTag(const QByteArray& descriptor)
{
    const QByteArray tag = descriptor.mid(kShortestDescriptor, kVolumeTagSize);
    if (tag.count('\0') == tag.size())
        return "empty";
    return QString::fromLatin1(tag.split('\0').first());
}

/// The identification descriptor follows the volume tags that the page carries. It is read only
/// as far as the descriptor goes.
void addDeviceIdentifier(SCSILibraryElement& element, const QByteArray& descriptor, int at)
{
    constexpr int headerSize = 4;
    if (at + headerSize > descriptor.size())
        return;
    const int length = fieldAt(descriptor, at + 3);
    if (length == 0 || at + headerSize + length > descriptor.size())
        return;
    element[kSCSILibraryElementDeviceIdentifierCodeSet] = fieldAt(descriptor, at) & 0x0F;
    element[kSCSILibraryElementDeviceIdentifierType] = fieldAt(descriptor, at + 1) & 0x0F;
    element[kSCSILibraryElementDeviceIdentifier] = descriptor.mid(at + headerSize, length);
}

SCSILibraryElement parseDescriptor(const QByteArray& descriptor, int typeCode,
                                   const QByteArray& pageHeader)
{
    const bool hasVolumeTag = bitAt(pageHeader, 1, 7);
    const bool hasAlternateVolumeTag = bitAt(pageHeader, 1, 6);
    const bool isFull = bitAt(descriptor, 2, 0);
    SCSILibraryElement element{
        {kSCSILibraryElementTypeCode, typeCode},
        {kSCSILibraryElementAddress, fieldAt(descriptor, 0, 2)},
        {kSCSILibraryElementAccess, bitAt(descriptor, 2, 3)},
        {kSCSILibraryElementExcept, bitAt(descriptor, 2, 2)},
        {kSCSILibraryElementReserved, bitAt(descriptor, 2, 1)},
        {kSCSILibraryElementFull, isFull},
        {kSCSILibraryElementAdditionalSenseCode, fieldAt(descriptor, 4)},
        {kSCSILibraryElementAdditionalSenseCodeQualifier, fieldAt(descriptor, 5)},
        {kSCSILibraryElementSValid, bitAt(descriptor, 9, 7)},
        {kSCSILibraryElementInvert, bitAt(descriptor, 9, 6)},
        {kSCSILibraryElementEd, bitAt(descriptor, 9, 3)},
        {kSCSILibraryElementMediumType, fieldAt(descriptor, 9) & 7},
        {kSCSILibraryElementSourceStorageElementAddress, fieldAt(descriptor, 10, 2)},
    };
    if (hasVolumeTag && isFull)
        element[kSCSILibraryElementVolumeTag] = volumeTag(descriptor);
    if (SCSILibraryElementTypeFromCode(typeCode) == SCSILibraryElementType::DataTransfer) {
        const int tags = (hasVolumeTag ? 1 : 0) + (hasAlternateVolumeTag ? 1 : 0);
        addDeviceIdentifier(element, descriptor, kShortestDescriptor + tags * kVolumeTagSize);
    }
    return element;
}

Result<void> parsePage(const QByteArray& page, SCSILibraryElementList& elements)
{
    const int statedSize = fieldAt(page, 2, 2);
    const int size = statedSize == 0 ? kDefaultDescriptorSize : statedSize;
    for (int at = kHeaderSize; at + size <= page.size(); at += size) {
        if (size < kShortestDescriptor)
            return refuse(QString("Can't Extract Element (ran too far on page for element %1)")
                              .arg(fieldAt(page, at, 2)));
        elements << parseDescriptor(page.sliced(at, size), fieldAt(page, 0) & 0x0F,
                                    page.first(kHeaderSize));
    }
    return {};
}

} // namespace

SCSILibraryElementType SCSILibraryElementTypeFromCode(const QVariant& code)
{
    const auto type = SCSILibraryElementType(code.toInt());
    const bool isKnown = type >= SCSILibraryElementType::MediumTransport
                         && type <= SCSILibraryElementType::DataTransfer;
    return isKnown ? type : SCSILibraryElementType::Unknown;
}

Result<SCSILibraryElementList> ExtractElementListFromRawData(const QByteArray& data,
                                                             qsizetype limit)
{
    constexpr auto ranOut = "Can't Extract Element (ran out of descriptor data)";
    const int reportSize = fieldAt(data, 5, 3);
    if (reportSize > limit)
        return refuse("Can't Extract Element (possible data overflow)");
    const int end = kHeaderSize + reportSize;
    if (end > data.size())
        return refuse(ranOut);

    SCSILibraryElementList elements;
    for (int at = kHeaderSize; at < end;) {
        const int pageSize = kHeaderSize + fieldAt(data, at + 5, 3);
        if (at + pageSize > end)
            return refuse(ranOut);
        if (const auto parsed = parsePage(data.sliced(at, pageSize), elements); !parsed)
            return failure(parsed.error());
        at += pageSize;
    }
    return elements;
}

} // namespace orvane
