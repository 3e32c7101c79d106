#include "tapekit/ltfs/Vendors.h"

#include <QStringList>

namespace orvane {
namespace {

// Each in the order of its enumeration.
const QStringList kVendorRawValues{"IBM", "HP", "QUANTUM"};
const QStringList kVendorNames{"IBM", "HP", "Quantum"};
const QStringList kDriveHeights{"half", "full"};
const QStringList kHardwareVendors{"Tarnby", "Fenmark", "Symply"};
const QStringList kThunderboltVendors{"Tarnby", "Sonnet", "Highpoint", "Fenmark"};
const QStringList kAttoNames{"ATTO 6Gb", "ATTO GT"};
const QStringList kArecaNames{"Areca Intel", "Areca AppleSilicon", "Areca Intel 1886",
                              "Areca AppleSilicon 1886"};

template <typename Enum>
std::optional<Enum> caseNamed(const QString& text, const QStringList& names)
{
    const qsizetype index = names.indexOf(text);
    return index < 0 ? std::nullopt : std::optional(static_cast<Enum>(index));
}

} // namespace

std::optional<Vendor> vendorFromRawValue(const QString& text)
{
    const QString name = text.toUpper();
    return name == "HPE" ? Vendor::hp : caseNamed<Vendor>(name, kVendorRawValues);
}

std::optional<DriveHeight> driveHeightFromRawValue(const QString& text)
{
    return caseNamed<DriveHeight>(text, kDriveHeights);
}

std::optional<HardwareVendor> hardwareVendorFromRawValue(const QString& text)
{
    return caseNamed<HardwareVendor>(text, kHardwareVendors);
}

std::optional<ThunderboltVendor> thunderboltVendorFromRawValue(const QString& text)
{
    return caseNamed<ThunderboltVendor>(text, kThunderboltVendors);
}

QString nameOf(Vendor vendor)
{
    return kVendorNames.at(int(vendor));
}

QString nameOf(HardwareVendor vendor)
{
    return kHardwareVendors.at(int(vendor));
}

QString prettyVendorName(ThunderboltVendor vendor)
{
    return kThunderboltVendors.at(int(vendor));
}

QString nameOf(const HostbusAdapter& adapter)
{
    if (const Atto* atto = std::get_if<Atto>(&adapter))
        return kAttoNames.at(int(*atto));
    return kArecaNames.at(int(std::get<Areca>(adapter)));
}

HostbusAdapterVendor vendorOf(const HostbusAdapter& adapter)
{
    return std::holds_alternative<Atto>(adapter) ? HostbusAdapterVendor::atto
                                                 : HostbusAdapterVendor::areca;
}

bool isAreca1886(Areca driver)
{
    return driver == Areca::intel1886 || driver == Areca::appleSilicon1886;
}

Areca arecaDriver(bool is1886, bool isArm)
{
    if (is1886)
        return isArm ? Areca::appleSilicon1886 : Areca::intel1886;
    return isArm ? Areca::appleSilicon : Areca::intel;
}

} // namespace orvane
