#include "app/shell/LaunchMessage.h"

#include <QtEndian>

namespace orvane {

namespace {

constexpr qint64 kFieldSize = sizeof(quint32);
/// The length that QDataStream writes for a null array.
constexpr quint32 kNullArray = 0xFFFFFFFF;

} // namespace

// Newer Qt has a longer form for arrays of about 4 GiB, which no message within the limit holds,
// so this reads what any Qt writes.
LaunchMessage::Reading LaunchMessage::take(QByteArrayView bytes)
{
    while (m_reading == Reading::incomplete && !bytes.isEmpty()) {
        if (m_arrayLeft) {
            const qint64 size = std::min(*m_arrayLeft, qint64(bytes.size()));
            if (m_urls.size() < kMostURLs)
                m_url += bytes.first(size);
            bytes = bytes.sliced(size);
            if ((*m_arrayLeft -= size) == 0)
                endArray();
        } else if (const std::optional<qint64> field = takeField(bytes); !field) {
            break;
        } else if (!m_count) {
            // Each array takes its length at least. No figure here comes near overflowing.
            m_count = *field;
            if (*m_count > m_room / kFieldSize)
                m_reading = Reading::tooLarge;
            else if (*m_count == 0)
                m_reading = Reading::complete;
        } else {
            startArray(*field == kNullArray ? 0 : *field);
        }
    }
    return m_reading;
}

std::optional<qint64> LaunchMessage::takeField(QByteArrayView& bytes)
{
    const qsizetype size = std::min(kFieldSize - m_field.size(), bytes.size());
    m_field += bytes.first(size);
    bytes = bytes.sliced(size);
    if (m_field.size() < kFieldSize)
        return std::nullopt;
    const auto value = qFromBigEndian<quint32>(m_field.constData());
    m_field.clear();
    m_room -= kFieldSize;
    return value;
}

void LaunchMessage::startArray(qint64 length)
{
    ++m_arraysBegun;
    if (length > m_room - (*m_count - m_arraysBegun) * kFieldSize) {
        m_reading = Reading::tooLarge;
        return;
    }
    m_room -= length;
    m_arrayLeft = length;
    if (length == 0)
        endArray();
}

void LaunchMessage::endArray()
{
    m_arrayLeft.reset();
    if (m_urls.size() < kMostURLs)
        m_urls.append(std::exchange(m_url, {}));
    if (m_arraysBegun == *m_count)
        m_reading = Reading::complete;
}

} // namespace orvane
