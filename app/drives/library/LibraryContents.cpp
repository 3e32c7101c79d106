#include "app/drives/library/LibraryContents.h"

#include "engine/record/TransferErrors.h"

#include <algorithm>

namespace orvane {

namespace {

LibraryPlace placeOf(const SCSILibraryElement& element)
{
    const bool isFull = element.value(kSCSILibraryElementFull).toBool();
    const QString tag = element.value(kSCSILibraryElementVolumeTag).toString().trimmed();
    return {.type = SCSILibraryElementTypeFromCode(element.value(kSCSILibraryElementTypeCode)),
            .address = element.value(kSCSILibraryElementAddress).toInt(),
            .isOccupied = isFull,
            .volumeTag = isFull ? tag : QString()};
}

Error refusal(const QString& description, const QString& reason)
{
    return {.domain = QVLErrorDomain, .description = description, .reason = reason};
}

} // namespace

LibraryContents::LibraryContents(const SCSILibraryElementList& elements,
                                 const std::optional<SCSILibraryElement>& drive)
{
    QList<int> slotAddresses;
    for (const SCSILibraryElement& element : elements) {
        const LibraryPlace place = placeOf(element);
        m_addresses << place.address;
        if (place.type == SCSILibraryElementType::Storage) {
            slotAddresses << place.address;
            m_gridItems.append(place);
        } else if (place.isMailSlot()) {
            slotAddresses << place.address;
            if (!m_gridItems.value(0).isMailSlot())
                m_gridItems.prepend(place);
        }
    }
    if (drive)
        m_drive = placeOf(*drive);

    m_totalSlots = slotAddresses.size();
    if (slotAddresses.isEmpty())
        return;
    m_minSlotElement = std::ranges::min(slotAddresses);
    m_maxSlotElement = std::ranges::max(slotAddresses);
}

std::optional<Error> LibraryContents::refusalOfMove(int from, int to, bool isDriveMounted) const
{
    if (isDriveMounted && (isDriveAddress(from) || isDriveAddress(to))) {
        return refusal(tr("The Drive is currently Mounted"),
                       tr("Please unmount the drive first before trying to move the tape."));
    }
    if (from == to)
        return refusal(tr("The two addresses are alike or empty"), getElementDetailHelp());
    if (!m_addresses.contains(from))
        return refusal(tr("The FROM address is out of range"), getElementDetailHelp());
    if (!m_addresses.contains(to))
        return refusal(tr("The TO address is out of range"), getElementDetailHelp());
    return std::nullopt;
}

void LibraryContents::moveCartridge(int from, int to)
{
    LibraryPlace* source = placeAt(from);
    LibraryPlace* target = placeAt(to);
    if (!source || !target)
        return;
    std::swap(source->isOccupied, target->isOccupied);
    std::swap(source->volumeTag, target->volumeTag);
}

LibraryPlace* LibraryContents::placeAt(int address)
{
    if (isDriveAddress(address))
        return &*m_drive;
    const auto found = std::ranges::find(m_gridItems, address, &LibraryPlace::address);
    return found != m_gridItems.end() ? &*found : nullptr;
}

QString LibraryContents::getElementDetailHelp() const
{
    return tr("Drive Address is 1 and Storage addresses are (%1 to %2)")
        .arg(QString::number(m_minSlotElement), QString::number(m_maxSlotElement));
}

} // namespace orvane
