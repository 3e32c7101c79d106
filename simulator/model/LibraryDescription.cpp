#include "simulator/model/LibraryDescription.h"

#include "simulator/model/Refusal.h"

#include <algorithm>

namespace orvane::sim {

namespace {

constexpr int firstMailSlot = 16;
constexpr int lowRange = 256;
constexpr int highRange = 4096;

} // namespace

int ChangerDescription::slotAddress(Place place) const
{
    if (place.kind == Place::Kind::MailSlot)
        return firstMailSlot + place.slot;
    return (driveAboveSlots ? lowRange : highRange) + place.slot;
}

int ChangerDescription::driveAddress(int position) const
{
    return (driveAboveSlots ? highRange : lowRange) + position;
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

std::optional<int> LibraryDescription::changerAround(Place place) const
{
    if (place.kind != Place::Kind::Drive)
        return place == onShelf() ? std::nullopt : std::optional(place.drive);
    if (place.drive < 0 || place.drive >= std::ssize(drives))
        return std::nullopt;
    const DriveDescription& drive = drives[place.drive];
    if (drive.inChangerOf)
        return drive.inChangerOf;
    return drive.changer ? std::optional(place.drive) : std::nullopt;
}

std::vector<int> LibraryDescription::drivesInChanger(int changer) const
{
    std::vector<int> numbers{changer};
    for (int number = 0; number < std::ssize(drives); ++number) {
        if (drives[number].inChangerOf == changer)
            numbers.push_back(number);
    }
    return numbers;
}

int LibraryDescription::elementAddress(Place place) const
{
    const std::optional<int> changer = changerAround(place);
    if (!changer || *changer < 0 || *changer >= std::ssize(drives) || !drives[*changer].changer)
        refuse("There is no changer around that place");
    const ChangerDescription& described = *drives[*changer].changer;
    if (place.kind != Place::Kind::Drive)
        return described.slotAddress(place);
    const std::vector<int> members = drivesInChanger(*changer);
    return described.driveAddress(
        static_cast<int>(std::ranges::find(members, place.drive) - members.begin()));
}

} // namespace orvane::sim
