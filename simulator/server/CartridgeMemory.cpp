#include "simulator/server/CartridgeMemory.h"

#include "simulator/model/LibraryFolder.h"

#include <QByteArrayList>

#include <bit>

namespace orvane::sim {

namespace {

enum Identifier {
    MediumManufacturer = 0x0400,
    MediumSerialNumber = 0x0401,
    ApplicationVendor = 0x0800, ///< The first that a host may write.
    ApplicationName = 0x0801,
    ApplicationVersion = 0x0802,
    UserMediumTextLabel = 0x0803,
    Barcode = 0x0806,
    FirstCalibrationBlock = 0x1601,
};

enum class ServiceAction { Values = 0, List = 1, Volumes = 2, Partitions = 3, Supported = 5 };

constexpr int attributeHeaderLength = 5;
constexpr int readOnlyFlag = 0x80;
constexpr int calibrationBlockCount = 4;
constexpr int calibrationBlockLength = 240;

QByteArray withLength(const QByteArray& list)
{
    return bigEndian(list.size(), 4) + list;
}

QByteArray floats(int count, float first, float step = 0)
{
    QByteArray bytes;
    for (int index = 0; index < count; ++index)
        bytes += bigEndian(std::bit_cast<quint32>(first + step * static_cast<float>(index)), 4);
    return bytes;
}

/// The four blocks of a Clarivo cartridge. The series differ so that a misplaced field shows.
QByteArrayList calibrationBlocks(const CartridgeDescription& cartridge)
{
    const QByteArray calibration = floats(8, 1.0F / 32);
    const QByteArray identity = padded("CV" + cartridge.barcode, 10) + padded(cartridge.serial, 12)
                                + padded("2024-01-15 09:30:00", 20)
                                + padded("LTO-" + QString::number(cartridge.generation), 8)
                                + padded("IBM", 8) + padded("CLARIVO", 8);
    const QByteArray lappingAndUsage(4 + 8 + 64, '\x01');
    return {
        identity + floats(16, 100, 1) + floats(16, 200, 1) + floats(12, 1, 0.25),
        floats(4, 4, 0.25) + floats(16, 10, 0.5) + floats(16, 20, 0.5) + floats(16, 30, 0.5)
            + calibration,
        calibration.repeated(3) + floats(4, 300, 1) + floats(4, 400, 1)
            + padded("MDS-" + cartridge.barcode, 32, '0') + lappingAndUsage,
        padded("TOKEN-" + cartridge.barcode, 32, '0'),
    };
}

} // namespace

CartridgeMemory::CartridgeMemory(std::filesystem::path file, const CartridgeDescription& cartridge)
    : m_file(std::move(file))
{
    if (std::filesystem::exists(m_file)) {
        m_attributes = unpack(loadFile(m_file)).value();
        return;
    }
    store({{MediumManufacturer, {Format::Ascii, padded("SIMTAPE", 8)}},
           {MediumSerialNumber, {Format::Ascii, padded(cartridge.serial, 32)}}});
}

std::optional<QByteArray> CartridgeMemory::value(int identifier) const
{
    const auto found = m_attributes.find(identifier);
    return found == m_attributes.end() ? std::nullopt : std::optional(found->second.value);
}

void CartridgeMemory::set(int identifier, const QByteArray& value)
{
    const Format format = identifier == UserMediumTextLabel ? Format::Text : Format::Ascii;
    store({{identifier, {format, value}}});
}

void CartridgeMemory::labelAsFormatted(const QString& volumeName, const QString& tapeSerial)
{
    Attributes changes{
        {ApplicationVendor, {Format::Ascii, padded("IBM", 8)}},
        {ApplicationName, {Format::Ascii, padded("LTFS", 32)}},
        {ApplicationVersion, {Format::Ascii, padded("2.4.8.4", 8)}},
        {UserMediumTextLabel, {Format::Text, padded(volumeName, 160, '\0')}},
        {Barcode, {Format::Ascii, padded(tapeSerial, 32)}},
    };
    for (int block = 0; block < calibrationBlockCount; ++block)
        changes[FirstCalibrationBlock + block] = {};
    store(changes);
}

void CartridgeMemory::eraseCalibration()
{
    Attributes changes;
    for (int block = 0; block < calibrationBlockCount; ++block)
        changes[FirstCalibrationBlock + block] = {};
    store(changes);
}

void CartridgeMemory::take(const QByteArray& list)
{
    std::optional<Attributes> changes = unpack(list);
    if (!changes)
        return;
    std::erase_if(*changes, [](const auto& entry) { return entry.first < ApplicationVendor; });
    store(*changes);
}

void CartridgeMemory::calibrate(const CartridgeDescription& cartridge)
{
    Attributes changes;
    for (int identifier = FirstCalibrationBlock;
         const QByteArray& block : calibrationBlocks(cartridge))
        changes[identifier++] = {Format::Ascii,
                                 block.leftJustified(calibrationBlockLength, '\0', true)};
    store(changes);
}

ScsiAnswer CartridgeMemory::readAttribute(const ScsiCommand& command) const
{
    const int allocationLength = command.field(10, 4);
    const auto countFromZero = [](int count) { return bigEndian(2, 2) + bigEndian(count, 2); };

    switch (static_cast<ServiceAction>(command.field(1) & 0x1F)) {
    case ServiceAction::Values: return {withLength(pack(command.field(8, 2))), allocationLength};
    case ServiceAction::List:
    case ServiceAction::Supported: return {withLength(identifiers()), allocationLength};
    case ServiceAction::Volumes: return {countFromZero(1), allocationLength};
    case ServiceAction::Partitions:
        return {countFromZero(m_attributes.contains(ApplicationName) ? 2 : 1), allocationLength};
    }
    return sense::invalidFieldInCdb;
}

ScsiAnswer CartridgeMemory::writeAttribute(const ScsiCommand& command)
{
    // Drives go by the length in the command, and ignore the one at the head of the list.
    const int length = command.field(10, 4);
    const std::optional<Attributes> changes = unpack(command.data.left(length).mid(4));
    if (command.data.size() < length || !changes)
        return sense::parameterListLengthError;
    for (const auto& [identifier, attribute] : *changes) {
        if (identifier < ApplicationVendor || attribute.format > Format::Text)
            return sense::invalidFieldInParameterList;
    }
    store(*changes);
    return {};
}

std::optional<CartridgeMemory::Attributes> CartridgeMemory::unpack(const QByteArray& list)
{
    Attributes attributes;
    for (qsizetype offset = 0; offset < list.size();) {
        const auto identifier = static_cast<int>(numberIn(list, offset, 2));
        const auto format = static_cast<Format>(numberIn(list, offset + 2, 1) & 0x03);
        const auto length = static_cast<qsizetype>(numberIn(list, offset + 3, 2));
        offset += attributeHeaderLength + length;
        if (offset > list.size())
            return std::nullopt;
        attributes[identifier] = {format, list.mid(offset - length, length)};
    }
    return attributes;
}

QByteArray CartridgeMemory::pack(int firstIdentifier) const
{
    QByteArray list;
    for (const auto& [identifier, attribute] : m_attributes) {
        if (identifier < firstIdentifier)
            continue;
        const int flags = identifier < ApplicationVendor ? readOnlyFlag : 0;
        list += bigEndian(identifier, 2) + bigEndian(flags | static_cast<int>(attribute.format), 1)
                + bigEndian(attribute.value.size(), 2) + attribute.value;
    }
    return list;
}

QByteArray CartridgeMemory::identifiers() const
{
    QByteArray list;
    for (const auto& [identifier, attribute] : m_attributes)
        list += bigEndian(identifier, 2);
    return list;
}

void CartridgeMemory::store(const Attributes& changes)
{
    for (const auto& [identifier, attribute] : changes) {
        if (attribute.value.isEmpty())
            m_attributes.erase(identifier);
        else
            m_attributes[identifier] = attribute;
    }
    saveFile(m_file, pack());
}

} // namespace orvane::sim
