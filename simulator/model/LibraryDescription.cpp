#include "simulator/model/LibraryDescription.h"

namespace orvane::sim {

int ChangerDescription::addressOf(Place place) const
{
    constexpr int firstMailSlot = 16;
    constexpr int lowRange = 256;
    constexpr int highRange = 4096;

    if (place.kind == Place::Kind::MailSlot)
        return firstMailSlot + place.slot;
    if (place.kind == Place::Kind::Drive)
        return driveAboveSlots ? highRange : lowRange;
    return (driveAboveSlots ? lowRange : highRange) + place.slot;
}

LibraryDescription LibraryDescription::standard()
{
    return {
        .drives = {{}, {.changer = ChangerDescription{}}},
        .cartridges =
            {
                {.barcode = "SIM001L8", .place = inDrive(0), .volumeName = "Demo"},
                {.barcode = "SIM002L8", .place = inSlot(0, 1), .volumeName = "Rushes"},
                {.barcode = "SIM003L8", .place = inSlot(1, 1)},
                {.barcode = "SIM004L8", .place = inSlot(2, 1)},
                {.barcode = "SIM005L8", .place = inSlot(3, 1), .clarivo = true},
                {.barcode = "SIM006L8",
                 .place = inSlot(4, 1),
                 .volumeName = "Masters",
                 .clarivo = true},
                {.barcode = "SIM007L8", .place = inSlot(5, 1)},
                {.barcode = "SIM008L8", .place = onShelf()},
            },
    };
}

LibraryDescription LibraryDescription::singleDrive(CartridgeDescription cartridge)
{
    cartridge.place = inDrive(0);
    return {.drives = {DriveDescription{}}, .cartridges = {std::move(cartridge)}};
}

LibraryDescription LibraryDescription::completed() const
{
    const auto fill = [](QString& text, const QString& standard) {
        if (text.isEmpty())
            text = standard;
    };

    LibraryDescription result = *this;
    for (int serial = 1013000001; DriveDescription & drive : result.drives)
        fill(drive.serial, QString::number(serial++));
    for (CartridgeDescription& cartridge : result.cartridges)
        fill(cartridge.serial, "SN" + cartridge.barcode);
    for (int number = 1; EnclosureDescription & enclosure : result.enclosures)
        fill(enclosure.uniqueId, QString::asprintf("c4010000-0070-6f08-2300-%012d", number++));
    return result;
}

} // namespace orvane::sim
