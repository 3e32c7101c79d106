#pragma once

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

/// Bytes as text to show. What is not UTF-8 becomes U+FFFD, so never open the result as a path.
inline QString toQString(std::string_view bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool isValidUtf8(std::string_view bytes);

/// At most `limit` bytes of `text`, not ending inside a UTF-8 sequence.
std::string_view truncatedUtf8(std::string_view text, std::size_t limit);

/// The number that the text begins with, as strtol reads it; 0 when there is none.
std::int64_t integerValue(const QString& text);

/// The text after the first line feed; all of it when there is none.
QString substringFromFirstNewline(const QString& text);

/// `key`, padded or cut to `padding` characters, then `line` and a line feed.
QString stringByAppendingLine(const QString& key, const QString& line, int padding);

/// The same with a hanging indent for further lines. No lines give `key` unchanged.
QString stringByAppendingLines(const QString& key, const QStringList& lines, int padding);

using KeyValuePairs = QList<std::pair<QString, QString>>;

int lengthOfLongestKey(const KeyValuePairs& pairs);

/// Appends one padded line per pair, with line feeds between the lines and none after the last.
/// A padding of 0 means one more than the longest key.
void appendLinesFromKeyValuePairsFromArray(QString& text, const KeyValuePairs& pairs, int padding);

/// `name` as one path component of at most `limit` bytes: slashes and NULs become "-", and so does
/// each dot of "." and "..".
std::string safeFileName(const QString& name, std::size_t limit = 255);

/// The bytes that the digit pairs spell, in text order.
std::optional<QByteArray> qvc_dataFromHexadecimalLittleEndian(const QString& digits);

/// The bytes in reverse order; the text must hold whole 32-bit words.
std::optional<QByteArray> qvc_dataFromHexadecimalBigEndian(const QString& digits);

/// The first eight digits as a number.
std::uint32_t reg32bitsFromHexadecimalRepresentation(std::string_view digits);

/// The first eight digits as a number, with their pairs in reverse order.
std::uint32_t flipped32bitsFromHexadecimalRepresentation(std::string_view digits);

/// The MD5 digest of the text's UTF-8 bytes, in hexadecimal.
QString qvi_hash(const QString& text);

/// What a drive is called while none is attached.
QString missingDeviceTypeName();

} // namespace orvane
