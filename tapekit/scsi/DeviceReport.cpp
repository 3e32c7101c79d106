#include "tapekit/scsi/DeviceReport.h"

#include <QVariant>

namespace orvane {
namespace {

/// Calls `visit(key, member)` for each entry that a report can hold, except the attributes.
template <typename Visitor>
void forEachEntry(Visitor&& visit)
{
    visit(kSCSIDeviceInfoKeySerialNumber, &DeviceReport::serialNumber);
    visit(kSCSIDeviceInfoKeyHandle, &DeviceReport::handle);
    visit(kSCSIDeviceInfoKeyLUN, &DeviceReport::lun);
    visit(kSCSIDeviceInfoKeyDeviceState, &DeviceReport::deviceState);
    visit(kSCSIDeviceInfoKeyDeviceStateString, &DeviceReport::deviceStateString);
    visit(kSCSIDeviceInfoKeyTapeLoaded, &DeviceReport::tapeLoaded);
    visit(kSCSIDeviceInfoKeyTapeSeated, &DeviceReport::tapeSeated);
    visit(kSCSIDeviceInfoKeyTapeThreaded, &DeviceReport::tapeThreaded);
    visit(kSCSIDeviceInfoKeyTapePresent, &DeviceReport::tapePresent);
    visit(kSCSIDeviceInfoKeyCompressionEnabled, &DeviceReport::compressionEnabled);
    visit(kSCSIDeviceInfoKeySenseError, &DeviceReport::senseError);
    visit(kSCSIDeviceInfoKeyTapeName, &DeviceReport::tapeName);
    visit(kSCSIDeviceInfoKeyTapeBarcode, &DeviceReport::tapeBarcode);
    visit(kSCSIDeviceInfoKeyWriteProtect, &DeviceReport::writeProtect);
    visit(kSCSIVolumeInfoKeySerialNumber, &DeviceReport::volumeSerialNumber);
    visit(kSCSIVolumeInfoKeyManufacturer, &DeviceReport::volumeManufacturer);
    visit(kSCSIVolumeInfoKeyPersonality, &DeviceReport::volumePersonality);
    visit(kSCSIDeviceTestUnitReadyStatus, &DeviceReport::testUnitReadyStatus);
    visit(kSCSIDeviceTestUnitReadySenseError, &DeviceReport::testUnitReadySenseError);
    visit(kSCSIDeviceSCSITaskError, &DeviceReport::taskError);
}

QVariant variantOf(SCSIDeviceState state)
{
    return static_cast<int>(state);
}

template <typename... Alternatives>
QVariant variantOf(const std::variant<Alternatives...>& value)
{
    return std::visit([](const auto& alternative) { return QVariant::fromValue(alternative); },
                      value);
}

template <typename T>
QVariant variantOf(const T& value)
{
    return QVariant::fromValue(value);
}

/// As the Console has always shown a value: bytes in hexadecimal, all else as Qt writes it.
QString describe(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QString(value.toByteArray().toHex());
    return value.toString();
}

} // namespace

QString textOf(const AttributeValue& value)
{
    if (const auto* bytes = std::get_if<QByteArray>(&value))
        return QString::fromUtf8(*bytes);
    return std::get<QString>(value);
}

QByteArray bytesOf(const AttributeValue& value)
{
    if (const auto* text = std::get_if<QString>(&value))
        return text->toUtf8();
    return std::get<QByteArray>(value);
}

const AttributeValue* DeviceReport::attribute(int identifier) const
{
    const auto found = attributes.find(identifier);
    return found == attributes.end() ? nullptr : &found->second;
}

void DeviceReport::update(const DeviceReport& newer)
{
    forEachEntry([&](const QString&, auto member) {
        if (newer.*member)
            this->*member = newer.*member;
    });
    for (const auto& [identifier, value] : newer.attributes)
        attributes.insert_or_assign(identifier, value);
}

QMap<QString, QString> DeviceReport::describedEntries() const
{
    QMap<QString, QString> entries;
    forEachEntry([&](const QString& key, auto member) {
        if (const auto& field = this->*member)
            entries.insert(key, describe(variantOf(*field)));
    });
    for (const auto& [identifier, value] : attributes)
        entries.insert(numberKey(identifier), describe(variantOf(value)));
    return entries;
}

} // namespace orvane
