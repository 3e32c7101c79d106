#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace orvane::sim {

/// Where a cartridge is. Drives and slots count from 0; a changer goes by its drive's number.
struct Place {
    enum class Kind { Shelf, Drive, Slot, MailSlot };

    Kind kind = Kind::Shelf;
    int drive = 0;
    int slot = 0;

    bool operator==(const Place&) const = default;
};

constexpr Place onShelf()
{
    return {};
}

constexpr Place inDrive(int drive = 0)
{
    return {Place::Kind::Drive, drive, 0};
}

constexpr Place inSlot(int slot, int drive = 0)
{
    return {Place::Kind::Slot, drive, slot};
}

constexpr Place inMailSlot(int slot = 0, int drive = 0)
{
    return {Place::Kind::MailSlot, drive, slot};
}

struct CartridgeDescription {
    QString barcode{}; ///< Such as "SIM001L8". The control interface names cartridges by it.
    Place place{};
    std::optional<QString> volumeName{}; ///< Formatted under this name; without one it is blank.
    bool clarivo = false;
    bool writeProtected = false;
    qint64 capacity = 12'000'000'000'000;
    qint64 used = 0; ///< Space that deleted files took; a format gives it back.
    int generation = 8;
    QString serial{};     ///< The volume serial number; "SN" and the barcode when empty.
    bool labelled = true; ///< Whether a changer can read the barcode.
};

struct ChangerDescription {
    int storageSlots = 8;
    int mailSlots = 1;
    bool driveAboveSlots = false; ///< Whether the drive has the highest element address.
    bool ownTarget = false;       ///< Otherwise it is LUN 1 of its drive's target.

    /// The element address of a slot or mail slot of this changer.
    int slotAddress(Place place) const;
    /// The element address of its drive at this position, counting from 0.
    int driveAddress(int position) const;
};

struct DriveDescription {
    QString serial{}; ///< "1013000001" for drive 0, and so on, when empty.
    QString vendor = "IBM";
    QString product = "ULTRIUM-HH8";
    QString revision = "Q385";
    std::optional<ChangerDescription> changer{};
    /// One more drive of the changer that this drive describes. The drive is also a way to it: the
    /// changer is found on its target as it is on the first drive's.
    std::optional<int> inChangerOf{};
    bool plugged = true;
    bool hasSasAddress = true;
    int loadingPolls = 2; ///< How often TEST UNIT READY says "becoming ready" after an insertion.
};

/// A Thunderbolt enclosure. It comes and goes apart from the drives.
struct EnclosureDescription {
    QString vendor = "Fenmark";
    QString model = "Velder8";
    QString uniqueId{}; ///< Made from its number when empty.
    bool authorized = true;
    bool plugged = true;
};

/// The hardware and the cartridges of a simulated machine.
struct LibraryDescription {
    std::vector<DriveDescription> drives{};
    std::vector<CartridgeDescription> cartridges{};
    std::vector<EnclosureDescription> enclosures{};
    bool adapterBound = true; ///< Whether the SAS adapter has its driver.
    /// The prefix of real LTFS tools (bin/ltfs and so on) to run behind the drives, in place of
    /// the simulator's own. Their file tape backend then holds each cartridge's data.
    std::optional<QString> tools{};

    /// Drive 0 stands alone and holds SIM001L8, formatted as "Demo". Drive 1 is empty, in a changer
    /// with a mail slot and eight slots. Slots 0 to 5 hold SIM002L8 (formatted as "Rushes"),
    /// SIM003L8 and SIM004L8 (blank), SIM005L8 (Clarivo, blank), SIM006L8 (Clarivo, formatted as
    /// "Masters") and SIM007L8 (blank). SIM008L8 (blank) is on the shelf.
    static LibraryDescription standard();

    /// One drive that holds this cartridge.
    static LibraryDescription singleDrive(CartridgeDescription cartridge);

    /// Fills in the serial numbers and identifiers that were left empty.
    LibraryDescription completed() const;

    /// The drive whose changer holds this place; none for the shelf and for a drive on its own.
    std::optional<int> changerAround(Place place) const;
    /// The drives of the changer that this drive describes: itself, then those in it, by number.
    std::vector<int> drivesInChanger(int changer) const;
    /// The element address of a drive, slot or mail slot in its changer.
    int elementAddress(Place place) const;
};

} // namespace orvane::sim
