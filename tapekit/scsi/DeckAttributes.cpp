#include "tapekit/scsi/DeckAttributes.h"

#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"

namespace orvane {
namespace {

/// A quantity has two rows in the record, its values and its reports. Each begins with a flag.
struct Quantity {
    int parameter;
    int values;
    int reports;
};

constexpr int kRowSize = 8;
constexpr Quantity kTemperature{0x0000, 1, 17};
constexpr Quantity kHumidity{0x0100, 9, 25};

constexpr std::pair<const char*, int> kElementNames[] = {
    {"tempExceeded", 0},        {"mTemperaturesValid", 1},  {"temperature", 2},
    {"lifetimeMaxTemp", 3},     {"lifetimeMinTemp", 4},     {"minTempSincePowerOn", 6},
    {"maxMountedTemp", 7},      {"minMountedTemp", 8},      {"mHumiditiesValid", 9},
    {"relativeHumidity", 10},   {"lifetimeMaxHum", 11},     {"lifetimeMinHum", 12},
    {"maxHumSincePowerOn", 13}, {"minHumSincePowerOn", 14}, {"maxMountedHum", 15},
    {"minMountedHum", 16},
};

/// Each reading is a signed byte: a temperature may lie below zero.
int signedFieldAt(const QByteArray& bytes, qsizetype offset)
{
    const int byte = fieldAt(bytes, offset);
    return byte < 0x80 ? byte : byte - 0x100;
}

QVariantList reportsOf(const Quantity& quantity, const DeckAttributes& record)
{
    return QVariantList(record.begin() + quantity.reports,
                        record.begin() + quantity.reports + kRowSize);
}

} // namespace

void ExtractDeckAttributesFromLogSenseFields(const QVariantMap& parameters, DeckAttributes& record)
{
    for (const Quantity& quantity : {kTemperature, kHumidity}) {
        const QByteArray bytes = parameters.value(numberKey(quantity.parameter)).toByteArray();
        if (bytes.isEmpty())
            continue;
        record[quantity.values] = record[quantity.reports] = bitAt(bytes, 1, 0);
        for (int i = 1; i < kRowSize; ++i) {
            record[quantity.values + i] = signedFieldAt(bytes, i);
            record[quantity.reports + i] = signedFieldAt(bytes, 1);
        }
    }
}

QVariantMap dictionaryWithDeckAttributes(const DeckAttributes& record)
{
    QVariantMap dictionary{{"temperatureReports", reportsOf(kTemperature, record)},
                           {"humidityReports", reportsOf(kHumidity, record)}};
    for (const auto& [name, index] : kElementNames)
        dictionary[name] = record[index];
    return dictionary;
}

} // namespace orvane
