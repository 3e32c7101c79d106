#include "platform/Text.h"

#include <QCryptographicHash>

#include <algorithm>
#include <charconv>

namespace orvane {

namespace {
constexpr std::size_t kDigitsPerWord = 8;

bool isContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}
} // namespace

bool isValidUtf8(std::string_view bytes)
{
    return QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).isValidUtf8();
}

std::string_view truncatedUtf8(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    while (limit > 0 && isContinuationByte(text[limit]))
        --limit;
    return text.substr(0, limit);
}

std::int64_t integerValue(const QString& text)
{
    return std::strtoll(text.toUtf8().constData(), nullptr, 10);
}

QString substringFromFirstNewline(const QString& text)
{
    return text.mid(text.indexOf('\n') + 1);
}

QString stringByAppendingLine(const QString& key, const QString& line, int padding)
{
    return key.leftJustified(padding, ' ', true) + line + '\n';
}

QString stringByAppendingLines(const QString& key, const QStringList& lines, int padding)
{
    if (lines.isEmpty())
        return key;
    return stringByAppendingLine(key, lines.join('\n' + QString(padding, ' ')), padding);
}

int lengthOfLongestKey(const KeyValuePairs& pairs)
{
    qsizetype longest = 0;
    for (const auto& [key, value] : pairs)
        longest = std::max(longest, key.size());
    return static_cast<int>(longest);
}

void appendLinesFromKeyValuePairsFromArray(QString& text, const KeyValuePairs& pairs, int padding)
{
    const int width = padding != 0 ? padding : lengthOfLongestKey(pairs) + 1;
    for (const auto& [key, value] : pairs) {
        if (!text.isEmpty())
            text += '\n';
        text += key.leftJustified(width, ' ', true) + value;
    }
}

std::string safeFileName(const QString& name, std::size_t limit)
{
    const std::string bytes = QString(name).replace('/', '-').replace(QChar(), '-').toStdString();
    std::string safe(truncatedUtf8(bytes, limit));
    if (safe == "." || safe == "..")
        safe.assign(safe.size(), '-');
    return safe;
}

std::optional<QByteArray> qvc_dataFromHexadecimalLittleEndian(const QString& digits)
{
    const QByteArray bytes = QByteArray::fromHex(digits.toLatin1());
    if (bytes.isEmpty() || bytes.size() * 2 != digits.size())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> qvc_dataFromHexadecimalBigEndian(const QString& digits)
{
    auto bytes = qvc_dataFromHexadecimalLittleEndian(digits);
    if (!bytes || digits.size() % kDigitsPerWord != 0)
        return std::nullopt;
    std::ranges::reverse(*bytes);
    return bytes;
}

std::uint32_t reg32bitsFromHexadecimalRepresentation(std::string_view digits)
{
    digits = digits.substr(0, kDigitsPerWord);
    std::uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

std::uint32_t flipped32bitsFromHexadecimalRepresentation(std::string_view digits)
{
    digits = digits.substr(0, kDigitsPerWord);
    std::string flipped;
    for (std::size_t end = digits.size(); end >= 2; end -= 2)
        flipped += digits.substr(end - 2, 2);
    return reg32bitsFromHexadecimalRepresentation(flipped);
}

QString qvi_hash(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

QString missingDeviceTypeName()
{
    return "LTO";
}

} // namespace orvane
