#include "simulator/server/Changer.h"

#include "simulator/server/Library.h"

#include <algorithm>

namespace orvane::sim {

namespace {

constexpr int pickerAddress = 1;
constexpr int volumeTagLength = 36;

constexpr int primaryVolumeTagFlag = 0x80;
constexpr int fullFlag = 0x01;
constexpr int accessFlag = 0x08;
constexpr int importAndExportFlags = 0x30;
constexpr int sourceValidFlag = 0x80;
constexpr int dataMedium = 0x01;

constexpr int deviceIdentifierFlag = 0x01;
constexpr int asciiCodeSet = 0x02;
constexpr int vendorBasedIdentifier = 0x01; ///< The vendor, then whatever the vendor chooses.

} // namespace

Changer::Changer(Library& library, int drive, const LibraryDescription& description)
    : m_library(library)
    , m_description(description.drives.at(drive).changer.value())
    , m_serial(description.drives.at(drive).serial + "_LL0")
{
    const auto add = [this](ElementType type, Place place) {
        m_elements.push_back({m_description.slotAddress(place), type, place});
    };
    m_elements.push_back({pickerAddress, ElementType::Transport, std::nullopt});
    const std::vector<int> drives = description.drivesInChanger(drive);
    for (int position = 0; position < std::ssize(drives); ++position) {
        m_elements.push_back({m_description.driveAddress(position), ElementType::DataTransfer,
                              inDrive(drives[position])});
    }
    for (int slot = 0; slot < m_description.mailSlots; ++slot)
        add(ElementType::ImportExport, inMailSlot(slot, drive));
    for (int slot = 0; slot < m_description.storageSlots; ++slot)
        add(ElementType::Storage, inSlot(slot, drive));
    std::ranges::sort(m_elements, {}, &Element::address);
}

Identity Changer::identity() const
{
    return {PeripheralType::Changer, "IBM", "3572-TL", "0100", m_serial};
}

ScsiAnswer Changer::execute(const ScsiCommand& command)
{
    if (const std::optional<ScsiAnswer> answer = answerPrimaryCommand(identity(), command))
        return *answer;
    if (command.opcode() == Opcode::LogSense)
        return sense::invalidFieldInCdb;
    if (m_busy)
        return sense::becomingReady;

    switch (command.opcode()) {
    case Opcode::TestUnitReady: return {};
    case Opcode::MoveMedium: return moveMedium(command);
    case Opcode::ReadElementStatus: return readElementStatus(command);
    default: return sense::invalidOperationCode;
    }
}

bool Changer::has(Place place) const
{
    return std::ranges::find(m_elements, std::optional(place), &Element::place) != m_elements.end();
}

std::optional<Place> Changer::firstEmptySlot() const
{
    for (const Element& element : m_elements) {
        if (element.type == ElementType::Storage && !m_library.cartridgeAt(*element.place))
            return element.place;
    }
    return std::nullopt;
}

ScsiAnswer Changer::moveMedium(const ScsiCommand& command)
{
    const int transport = command.field(2, 2);
    const std::optional<Place> source = placeAt(command.field(4, 2));
    const std::optional<Place> destination = placeAt(command.field(6, 2));
    if ((transport != 0 && transport != pickerAddress) || !source || !destination)
        return sense::invalidElementAddress;

    Cartridge* cartridge = m_library.cartridgeAt(*source);
    if (!cartridge)
        return sense::sourceEmpty;
    if (m_library.cartridgeAt(*destination))
        return sense::destinationFull;
    if (cartridge->inUse)
        return sense::removalPrevented;

    m_library.move(*cartridge, *destination);
    if (source->kind != Place::Kind::Drive)
        cartridge->lastSlot = source;
    return {};
}

ScsiAnswer Changer::readElementStatus(const ScsiCommand& command) const
{
    const bool withTags = command.field(1) & 0x10;
    const bool withIdentifiers = command.field(6) & deviceIdentifierFlag;
    const auto wanted = static_cast<ElementType>(command.field(1) & 0x0F);
    if (wanted > ElementType::DataTransfer)
        return sense::invalidFieldInCdb;

    std::vector<Element> chosen;
    for (const Element& element : m_elements) {
        if ((wanted == ElementType::All || element.type == wanted)
            && element.address >= command.field(2, 2) && std::ssize(chosen) < command.field(4, 2))
            chosen.push_back(element);
    }

    QByteArray pages;
    for (auto element = chosen.begin(); element != chosen.end();) {
        const ElementType type = element->type;
        // The descriptors of a page are alike in length, so shorter identifiers are padded.
        std::vector<QByteArray> ofType;
        for (; element != chosen.end() && element->type == type; ++element)
            ofType.push_back(descriptor(*element, withTags, withIdentifiers));
        const int descriptorLength =
            static_cast<int>(std::ranges::max(ofType, {}, &QByteArray::size).size());
        QByteArray descriptors;
        for (const QByteArray& bytes : ofType)
            descriptors += bytes.leftJustified(descriptorLength, '\0');
        pages += bigEndian(static_cast<int>(type), 1)
                 + bigEndian(withTags ? primaryVolumeTagFlag : 0, 1)
                 + bigEndian(descriptorLength, 2) + bigEndian(descriptors.size(), 4) + descriptors;
    }
    return {bigEndian(chosen.empty() ? 0 : chosen.front().address, 2) + bigEndian(chosen.size(), 2)
                + bigEndian(pages.size(), 4) + pages,
            command.field(7, 3)};
}

QByteArray Changer::descriptor(const Element& element, bool withVolumeTag,
                               bool withIdentifier) const
{
    const Cartridge* cartridge = element.place ? m_library.cartridgeAt(*element.place) : nullptr;
    const int flags = (cartridge ? fullFlag : 0) | (element.place ? accessFlag : 0)
                      | (element.type == ElementType::ImportExport ? importAndExportFlags : 0);

    QByteArray bytes = bigEndian(element.address, 2) + bigEndian(flags, 1) + QByteArray(6, '\0');
    if (cartridge && cartridge->lastSlot)
        bytes += bigEndian(sourceValidFlag | dataMedium, 1)
                 + bigEndian(m_description.slotAddress(*cartridge->lastSlot), 2);
    else
        bytes += bigEndian(cartridge ? dataMedium : 0, 1) + bigEndian(0, 2);

    if (withVolumeTag) {
        // 32 characters, then a volume sequence number that nobody sets.
        const bool readable = cartridge && cartridge->description.labelled;
        const QByteArray tag = readable ? padded(cartridge->description.barcode, 32) : QByteArray();
        bytes += tag.leftJustified(volumeTagLength, '\0');
    }

    // The identification descriptor: its code set, its type, a reserved byte and its length. Only
    // a drive has an identifier, and only when it was asked for: the drive's own vendor and
    // product, followed by its serial number.
    if (!withIdentifier || element.type != ElementType::DataTransfer)
        return bytes + QByteArray(4, '\0');
    const Identity drive = m_library.drive(element.place->drive).identity();
    const QByteArray identifier =
        padded(drive.vendor, 8) + padded(drive.product, 16) + drive.serial.toLatin1();
    return bytes + bigEndian(asciiCodeSet, 1) + bigEndian(vendorBasedIdentifier, 1)
           + bigEndian(0, 1) + bigEndian(identifier.size(), 1) + identifier;
}

std::optional<Place> Changer::placeAt(int address) const
{
    const auto element = std::ranges::find(m_elements, address, &Element::address);
    return element == m_elements.end() ? std::nullopt : element->place;
}

} // namespace orvane::sim
