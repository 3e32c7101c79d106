#include "tapekit/drives/LibraryElements.h"

#include <algorithm>

namespace orvane {
namespace {

SCSILibraryElementType typeOf(const SCSILibraryElement& element)
{
    return SCSILibraryElementTypeFromCode(element.value(kSCSILibraryElementTypeCode));
}

int addressOf(const SCSILibraryElement& element)
{
    return element.value(kSCSILibraryElementAddress).toInt();
}

bool isEmptySlot(const SCSILibraryElement& element)
{
    const SCSILibraryElementType type = typeOf(element);
    const bool isSlot =
        type == SCSILibraryElementType::Storage || type == SCSILibraryElementType::ImportExport;
    return isSlot && !element.value(kSCSILibraryElementFull, true).toBool();
}

} // namespace

bool isDriveLibraryElement(const SCSILibraryElement& element)
{
    return typeOf(element) == SCSILibraryElementType::DataTransfer;
}

bool libraryElementNamesDrive(const SCSILibraryElement& element, const QString& serialNumber)
{
    constexpr int asciiCodeSet = 2;
    constexpr int utf8CodeSet = 3;
    constexpr int vendorBasedIdentifier = 1;
    constexpr int vendorLength = 8;
    constexpr int productLength = 16;

    const QString serial = serialNumber.trimmed();
    const int codeSet = element.value(kSCSILibraryElementDeviceIdentifierCodeSet).toInt();
    if (serial.isEmpty() || (codeSet != asciiCodeSet && codeSet != utf8CodeSet))
        return false;
    QByteArray identifier = element.value(kSCSILibraryElementDeviceIdentifier).toByteArray();
    identifier.replace('\0', ' ');
    const QString text = QString::fromUtf8(identifier).trimmed();

    QStringList candidates{text, text.section(u' ', -1)};
    if (element.value(kSCSILibraryElementDeviceIdentifierType).toInt() == vendorBasedIdentifier) {
        // A product name of sixteen characters leaves no blank before the serial number.
        candidates << QString::fromUtf8(identifier.mid(vendorLength)).trimmed()
                   << QString::fromUtf8(identifier.mid(vendorLength + productLength)).trimmed();
    }
    return candidates.contains(serial);
}

std::optional<SCSILibraryElement>
driveLibraryElementFromArray(const SCSILibraryElementList& elements,
                             const QStringList& serialNumbers)
{
    const auto isThisDrive = [&](const SCSILibraryElement& element) {
        return isDriveLibraryElement(element)
               && std::ranges::any_of(serialNumbers, [&](const QString& serial) {
                      return libraryElementNamesDrive(element, serial);
                  });
    };
    if (const auto named = std::ranges::find_if(elements, isThisDrive); named != elements.end())
        return *named;
    if (std::ranges::count_if(elements, isDriveLibraryElement) != 1)
        return std::nullopt;
    return *std::ranges::find_if(elements, isDriveLibraryElement);
}

std::optional<qsizetype> indexOfLibraryElementWithAddress(int address,
                                                          const SCSILibraryElementList& elements)
{
    const auto found = std::ranges::find(elements, address, addressOf);
    return found != elements.end() ? std::optional(found - elements.begin()) : std::nullopt;
}

std::optional<int>
addressOfFirstUnoccupiedLibraryElementInRange(qsizetype location, qsizetype length,
                                              const SCSILibraryElementList& elements)
{
    if (location < 0 || length < 0 || length > elements.size() - location)
        return std::nullopt;
    const SCSILibraryElementList range = elements.mid(location, length);
    const auto found = std::ranges::find_if(range, isEmptySlot);
    return found != range.end() ? std::optional(addressOf(*found)) : std::nullopt;
}

bool isOccupiedLibraryElementAtIndex(qsizetype index, const SCSILibraryElementList& elements)
{
    if (index < 0 || index >= elements.size())
        return true;
    return elements[index].value(kSCSILibraryElementFull).toBool();
}

} // namespace orvane
