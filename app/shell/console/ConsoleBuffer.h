#pragma once

#include <QString>

namespace orvane {

/// The console's text, which loses its oldest lines to stay within a limit. It takes no lock.
///
/// Positions count UTF-16 units from the first text that the buffer ever held, so a reader can ask
/// for just what it has not seen.
class ConsoleBuffer {
public:
    static constexpr qsizetype kLimit = 10'240'000;

    struct Tail {
        qint64 start = 0; ///< The position of the oldest text that is still kept.
        qint64 end = 0;
        QString text;
    };

    explicit ConsoleBuffer(qsizetype limit = kLimit)
        : m_limit(limit)
    {}

    const QString& text() const { return m_text; }

    /// What is kept of the text from `position` on.
    Tail tailFrom(qint64 position) const;

    /// Makes room first, by whole lines where it can.
    void appendLine(const QString& line);
    void appendWithoutTrimming(const QString& text) { m_text += text; }

private:
    void dropFirst(qsizetype count);

    const qsizetype m_limit;
    QString m_text;
    qint64 m_start = 0;
};

} // namespace orvane
