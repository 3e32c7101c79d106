#include "app/shell/console/ConsoleBuffer.h"

#include "platform/Text.h"

namespace orvane {

ConsoleBuffer::Tail ConsoleBuffer::tailFrom(qint64 position) const
{
    return {m_start, m_start + m_text.size(), m_text.mid(std::max<qint64>(0, position - m_start))};
}

void ConsoleBuffer::appendLine(const QString& line)
{
    if (line.size() > m_limit) {
        dropFirst(m_text.size());
        m_text = substringFromFirstNewline(line.right(m_limit));
        return;
    }

    const qsizetype excess = m_text.size() + line.size() - m_limit;
    if (excess > 0) {
        // One short of the excess, so that a line that starts right at the cut survives.
        dropFirst(excess - 1);
        dropFirst(m_text.indexOf('\n') + 1);
    }
    m_text += line;
}

void ConsoleBuffer::dropFirst(qsizetype count)
{
    m_text.remove(0, count); // At the front this moves a pointer, not the text.
    m_start += count;
}

} // namespace orvane
