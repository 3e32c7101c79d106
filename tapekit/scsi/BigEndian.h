#pragma once

#include <QByteArray>

#include <cstdint>

namespace orvane {

/// The number in up to eight bytes at an offset. Bytes past the end count as zeros, so that no
/// length field of a device can make a parser read what was not received.
inline std::uint64_t bigEndianAt(const QByteArray& bytes, qsizetype offset, qsizetype length = 1)
{
    std::uint64_t value = 0;
    for (qsizetype i = offset; i < offset + length; ++i)
        value = value << 8 | (i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0U);
    return value;
}

/// The same for a field of up to three bytes.
inline int fieldAt(const QByteArray& bytes, qsizetype offset, qsizetype length = 1)
{
    return static_cast<int>(bigEndianAt(bytes, offset, length));
}

inline bool bitAt(const QByteArray& bytes, qsizetype offset, int bit)
{
    return (bigEndianAt(bytes, offset) >> bit & 1) != 0;
}

inline QByteArray bigEndianBytes(std::uint64_t value, int length)
{
    QByteArray bytes(length, '\0');
    for (int i = length - 1; i >= 0; --i, value >>= 8)
        bytes[i] = static_cast<char>(value & 0xFF);
    return bytes;
}

} // namespace orvane
