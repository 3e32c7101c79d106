#pragma once

#include <QByteArray>
#include <QString>

#include <array>

namespace orvane {

// Identifiers of attributes in a cartridge's memory (MAM).
inline constexpr int kMAMMediumSerialNumber = 0x0401;
inline constexpr int kMAMApplicationVendor = 0x0800;
inline constexpr int kMAMApplicationName = 0x0801;
inline constexpr int kMAMUserMediumTextLabel = 0x0803;
inline constexpr int kMAMTextLocalizationIdentifier = 0x0805;
inline constexpr int kMAMBarcode = 0x0806;
inline constexpr int kMAMMediaPool = 0x0808;

/// The attributes that applications write.
inline constexpr std::array attributeIDs{0x0800, 0x0801, 0x0802, 0x0803, 0x0804, 0x0805, 0x0806,
                                         0x0807, 0x0808, 0x080B, 0x080C, 0x0820, 0x0821};

enum class MAMFormat { Binary = 0, Ascii = 1, Text = 2, Reserved = 3 };

// An attribute that is not known counts as 240 bytes of ASCII without a name.
int getLengthForAttribute(int identifier);
MAMFormat getTypeForAttribute(int identifier);
QString getNameForAttribute(int identifier);

/// The name of the character set that a TEXT LOCALIZATION IDENTIFIER stands for.
QByteArray sCSILibEncodingForTextLocalizationIdentifier(int identifier);

} // namespace orvane
