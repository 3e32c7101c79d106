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

std::optional<SCSILibraryElement>
driveLibraryElementFromArray(const SCSILibraryElementList& elements)
{
    const auto found = std::ranges::find_if(elements, isDriveLibraryElement);
    return found != elements.end() ? std::optional(*found) : std::nullopt;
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
