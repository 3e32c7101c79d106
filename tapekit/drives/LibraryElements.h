#pragma once

#include "tapekit/scsi/SCSILibraryElement.h"

#include <optional>

namespace orvane {

/// The first element that is a drive.
std::optional<SCSILibraryElement>
driveLibraryElementFromArray(const SCSILibraryElementList& elements);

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
