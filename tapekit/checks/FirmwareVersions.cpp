#include "tapekit/checks/FirmwareVersions.h"

#include "tapekit/drives/QVTLTODrive.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvane {
namespace {

template <typename Item>
std::optional<std::vector<Item>> decodeList(const QJsonValue& list,
                                            std::optional<Item> (*decode)(const QJsonValue&))
{
    if (!list.isArray())
        return std::nullopt;
    std::vector<Item> items;
    for (const QJsonValue value : list.toArray()) {
        const auto item = decode(value);
        if (!item)
            return std::nullopt;
        items.push_back(*item);
    }
    return items;
}

std::optional<QString> decodeText(const QJsonValue& value)
{
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

std::optional<DriveVariationItem> decodeVariation(const QJsonValue& value)
{
    const QJsonValue generation = value["drive_generation"];
    const bool isInteger =
        generation.isDouble() && generation.toDouble() == double(generation.toInteger());
    const auto revision = decodeText(value["latest_firmware_version"]);
    const auto height = driveHeightFromRawValue(value["drive_height"].toString());
    if (!isInteger || !revision || !height)
        return std::nullopt;
    return DriveVariationItem{generation.toInteger(), *revision, *height};
}

std::optional<DriveVendor> decodeVendor(const QJsonValue& value)
{
    const auto name = decodeText(value["vendor_name"]);
    const auto variations = decodeList(value["drive_variations"], decodeVariation);
    if (!name || !variations)
        return std::nullopt;
    return DriveVendor{*name, *variations};
}

} // namespace

FirmwareVersions FirmwareVersions::fallback()
{
    using enum DriveHeight;
    const std::vector<DriveVariationItem> variations{
        {6, "KAJ9", Half}, {7, "Q385", Half}, {8, "Q385", Half}, {9, "Q3F5", Half},
        {6, "KAJ9", Full}, {7, "Q385", Full}, {8, "Q385", Full}, {9, "Q3F5", Full},
    };
    return {{{"IBM", variations}, {"Quantum", variations}}, {"R001"}};
}

std::optional<FirmwareVersions> FirmwareVersions::fromJson(const QJsonObject& object)
{
    const auto vendors = decodeList(object["drive_vendors"], decodeVendor);
    const auto exceptions = decodeList(object["firmware_exceptions"], decodeText);
    if (!vendors || !exceptions)
        return std::nullopt;
    return FirmwareVersions{*vendors, *exceptions};
}

} // namespace orvane
