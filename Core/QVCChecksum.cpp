#include "Core/QVCChecksum.h"

#include "Core/Bytes.h"

#include <algorithm>

namespace orvane {

QString ChecksumClass::stringForValue(const QByteArray& value) const
{
    return valueIsText ? QString::fromLatin1(value) : hexadecimalString(value);
}

QString ChecksumClass::stringForBytes(std::span<const std::byte> slot) const
{
    const auto head = slot.first(std::min(slot.size(), sizeof(std::uint64_t)));
    if (std::ranges::all_of(head, [](std::byte byte) { return byte == std::byte{0}; }))
        return "-";
    return stringForValue(
        QByteArrayView(slot).first(std::min<qsizetype>(length, std::ssize(slot))).toByteArray());
}

const ChecksumClass QVCChecksum::kClass{"QVCChecksum", "", "", 0, ChecksumClass::make<QVCChecksum>};

bool QVCChecksum::updateWithData(std::span<const std::byte> data)
{
    if (isDigested() || !feed(data))
        return false;
    m_bytesRead += data.size();
    return true;
}

void QVCChecksum::updateWithBytes(const void* bytes, std::size_t length)
{
    updateWithData({static_cast<const std::byte*>(bytes), length});
}

const std::optional<QByteArray>& QVCChecksum::value()
{
    if (!m_value)
        m_value = digest();
    return m_value;
}

QString QVCChecksum::valueString()
{
    return m_class.stringForValue(value().value_or(QByteArray()));
}

bool QVCChecksum::isEqualToChecksum(const std::optional<QByteArray>& otherValue)
{
    return value() && value() == otherValue;
}

void QVCChecksum::reset()
{
    m_bytesRead = 0;
    m_value.reset();
    restart();
}

void QVCChecksum::failWithErrorCode(std::int64_t code)
{
    m_errorCode = code;
    reset();
}

QString QVCChecksum::description()
{
    return QString("%1: %2").arg(m_class.className, valueString());
}

} // namespace orvane
