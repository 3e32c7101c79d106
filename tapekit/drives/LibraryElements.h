#pragma once

#include "tapekit/scsi/SCSILibraryElement.h"

#include <optional>

namespace orvane {

/// The element of the drive that has one of these serial numbers: the drive whose identifier names
/// it, else the library's only drive. Of several drives that do not name it, none is taken, since
/// nothing tells which is this one.
std::optional<SCSILibraryElement>
driveLibraryElementFromArray(const SCSILibraryElementList& elements,
                             const QStringList& serialNumbers);

/// Whether the element's identifier, in text, is the serial number or ends in it, as when the
/// vendor and the product come first.
bool libraryElementNamesDrive(const SCSILibraryElement& element, const QString& serialNumber);

std::optional<qsizetype> indexOfLibraryElementWithAddress(int address,
                                                          const SCSILibraryElementList& elements);

/// The first empty storage or mail slot among `length` elements from index `location`. There is
/// none in a range that reaches past the list.
std::optional<int>
addressOfFirstUnoccupiedLibraryElementInRange(qsizetype location, qsizetype length,
                                              const SCSILibraryElementList& elements);

/// An index outside the list counts as occupied.
bool isOccupiedLibraryElementAtIndex(qsizetype index, const SCSILibraryElementList& elements);

bool isDriveLibraryElement(const SCSILibraryElement& element);

} // namespace orvane
