#pragma once

#include <QString>

#include <array>
#include <optional>
#include <variant>

// The names by which the checks know makers, enclosures and adapter drivers.

namespace orvane {

enum class DriveHeight;

/// The maker of a drive or of an LTFS build. HPE counts as HP.
enum class Vendor { ibm, hp, quantum };
/// The brand of the enclosure around a drive.
enum class HardwareVendor { tarnby, fenmark, symply };
enum class ThunderboltVendor { tarnby, sonnet, highpoint, fenmark };

/// In any letter case; the other three want the exact text.
std::optional<Vendor> vendorFromRawValue(const QString& text);
std::optional<DriveHeight> driveHeightFromRawValue(const QString& text);
std::optional<HardwareVendor> hardwareVendorFromRawValue(const QString& text);
std::optional<ThunderboltVendor> thunderboltVendorFromRawValue(const QString& text);

QString nameOf(Vendor vendor);
QString nameOf(HardwareVendor vendor);
/// Also the raw value.
QString prettyVendorName(ThunderboltVendor vendor);

enum class Atto { v2, v5_GT };
enum class Areca { intel, appleSilicon, intel1886, appleSilicon1886 };
enum class HostbusAdapterVendor { atto, areca };

/// The driver that an adapter needs.
using HostbusAdapter = std::variant<Atto, Areca>;

inline constexpr std::array kAllAttoDrivers{Atto::v2, Atto::v5_GT};
inline constexpr std::array kAllArecaDrivers{Areca::intel, Areca::appleSilicon, Areca::intel1886,
                                             Areca::appleSilicon1886};
inline constexpr std::array<HostbusAdapter, 6> kAllHostbusAdapters{
    Areca::intel, Areca::appleSilicon, Areca::intel1886, Areca::appleSilicon1886,
    Atto::v2,     Atto::v5_GT};

QString nameOf(const HostbusAdapter& adapter);
HostbusAdapterVendor vendorOf(const HostbusAdapter& adapter);

bool isAreca1886(Areca driver);
Areca arecaDriver(bool is1886, bool isArm);

} // namespace orvane
