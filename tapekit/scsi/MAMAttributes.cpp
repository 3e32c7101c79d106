#include "tapekit/scsi/MAMAttributes.h"

#include "platform/Log.h"

#include <algorithm>

namespace orvane {
namespace {

struct Attribute {
    int identifier;
    int length;
    MAMFormat format;
    const char* name;
};

constexpr Attribute kAttributes[] = {
    {0x0800, 8, MAMFormat::Ascii, "APPLICATION VENDOR"},
    {0x0801, 32, MAMFormat::Ascii, "APPLICATION NAME"},
    {0x0802, 8, MAMFormat::Ascii, "APPLICATION VERSION"},
    {0x0803, 160, MAMFormat::Text, "USER MEDIUM TEXT LABEL"},
    {0x0804, 12, MAMFormat::Ascii, "DATE AND TIME LAST WRITTEN"},
    {0x0805, 1, MAMFormat::Binary, "TEXT LOCALIZATION IDENTIFIER"},
    {0x0806, 6, MAMFormat::Ascii, "BARCODE"},
    {0x0807, 80, MAMFormat::Text, "OWNING HOST TEXTUAL NAME"},
    {0x0808, 160, MAMFormat::Text, "MEDIA POOL"},
    {0x080B, 16, MAMFormat::Ascii, "APPLICATION FORMAT VERSION"},
    {0x080C, 255, MAMFormat::Binary, "VOLUME COHERENCY INFORMATION"},
    {0x0820, 36, MAMFormat::Binary, "MEDIUM GLOBALLY UNIQUE IDENTIFIER"},
    {0x0821, 36, MAMFormat::Binary, "MEDIA POOL GLOBALLY UNIQUE IDENTIFIER"},
};

Attribute attribute(int identifier)
{
    const auto row = std::ranges::find(kAttributes, identifier, &Attribute::identifier);
    return row != std::end(kAttributes) ? *row : Attribute{identifier, 240, MAMFormat::Ascii, ""};
}

} // namespace

int getLengthForAttribute(int identifier)
{
    return attribute(identifier).length;
}

MAMFormat getTypeForAttribute(int identifier)
{
    return attribute(identifier).format;
}

QString getNameForAttribute(int identifier)
{
    return attribute(identifier).name;
}

QByteArray sCSILibEncodingForTextLocalizationIdentifier(int identifier)
{
    if (identifier >= 1 && identifier <= 16)
        return "ISO-8859-" + QByteArray::number(identifier);
    if (identifier == 0x80)
        return "UTF-16BE";
    if (identifier == 0x81)
        return "UTF-8";
    if (identifier != 0)
        systemLog(QString("Unknown TextLocalizationIdentifier: %1").arg(identifier));
    return "US-ASCII";
}

} // namespace orvane
