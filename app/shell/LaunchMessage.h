#pragma once

#include <QByteArrayList>

#include <optional>

namespace orvane {

/// The URLs that a later launch sends, read as they arrive: the QByteArrayList that QDataStream
/// writes, a 32-bit count and each array's 32-bit length before its bytes. Each byte is looked at
/// once, however the message is cut into pieces.
class LaunchMessage {
public:
    enum class Reading { incomplete, complete, tooLarge };

    /// A list of URLs a few MiB long is plenty.
    static constexpr qint64 kLargest = 4 << 20;
    /// A launch asks for a few commands, a script's batch for some hundreds; those beyond these
    /// are counted, not kept.
    static constexpr qsizetype kMostURLs = 1000;

    /// Takes the next bytes that arrived. A count or a length that cannot fit in what the largest
    /// message has left is refused as soon as it is seen. What follows a whole message is ignored.
    Reading take(QByteArrayView bytes);

    Reading reading() const { return m_reading; }
    /// The first kMostURLs of the message.
    const QByteArrayList& urls() const { return m_urls; }
    /// How many URLs the message held beyond kMostURLs.
    qint64 refused() const { return m_count.value_or(0) - m_urls.size(); }

private:
    /// The count or a length once its four bytes are in.
    std::optional<qint64> takeField(QByteArrayView& bytes);
    void startArray(qint64 length);
    void endArray();

    Reading m_reading = Reading::incomplete;
    QByteArray m_field;
    std::optional<qint64> m_count;
    /// What the largest message has left once the fields so far are taken.
    qint64 m_room = kLargest;
    qint64 m_arraysBegun = 0;
    /// The bytes of the current array still to come, when one is under way.
    std::optional<qint64> m_arrayLeft;
    QByteArray m_url;
    QByteArrayList m_urls;
};

} // namespace orvane
