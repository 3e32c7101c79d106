#include "platform/AnswerHead.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("AnswerHead", text);
}

bool isDigits(QByteArrayView text)
{
    return !text.isEmpty()
           && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

/// The number that `digits` write, or the largest number where they are too many.
qint64 numberOf(QByteArrayView digits)
{
    bool isNumber = false;
    const qint64 number = digits.toLongLong(&isNumber);
    return isNumber ? number : std::numeric_limits<qint64>::max();
}

} // namespace

AnswerHead::AnswerHead(qint64 largest)
    : m_largest(largest)
{}

AnswerHead::State AnswerHead::take(QByteArrayView bytes)
{
    if (m_state == State::tooLarge)
        return m_state;
    m_taken += bytes.size();
    if (m_taken > m_largest) {
        m_line.clear();
        return m_state = State::tooLarge;
    }
    for (qsizetype end = 0; (end = bytes.indexOf('\n')) >= 0; bytes = bytes.sliced(end + 1)) {
        if (m_line.isEmpty()) {
            takeLine(bytes.first(end));
        } else {
            m_line += bytes.first(end);
            takeLine(std::exchange(m_line, {}));
        }
    }
    m_line += bytes;
    return m_state;
}

void AnswerHead::takeLine(QByteArrayView line)
{
    if (m_state != State::reading)
        return; // A trailer's, which only counts.
    const QByteArrayView text = line.trimmed();
    if (text.startsWith("HTTP/")) {
        const QByteArrayList words = text.toByteArray().split(' ');
        m_status = words.value(1).toInt();
        m_reason = words.mid(2).join(' ');
        m_fields.clear();
    } else if (!text.isEmpty()) {
        if (const qsizetype colon = text.indexOf(':'); colon > 0)
            m_fields.append({text.first(colon).trimmed().toByteArray(),
                             text.sliced(colon + 1).trimmed().toByteArray()});
    } else if (m_status >= 100 && m_status <= 199) { // Only a step on the way to the answer.
        m_fields.clear();
    } else {
        m_state = State::complete;
    }
}

AnswerHead::Fields AnswerHead::joinedFields() const
{
    // Found by name, not looked for among those before: a head within its bound can hold some
    // ten thousand fields.
    Fields joined;
    QHash<QByteArray, qsizetype> positions; // by the name in lower case
    for (const auto& field : m_fields) {
        const QByteArray name = field.first.toLower();
        if (const auto seen = positions.constFind(name); seen != positions.cend()) {
            joined[*seen].second += (name == "set-cookie" ? "\n" : ", ") + field.second;
        } else {
            positions.insert(name, joined.size());
            joined.append(field);
        }
    }
    return joined;
}

QByteArray AnswerHead::value(QByteArrayView name) const
{
    const QByteArrayList values = valuesOf(name);
    return values.isEmpty() ? QByteArray() : values.first();
}

QByteArrayList AnswerHead::valuesOf(QByteArrayView name) const
{
    QByteArrayList values;
    for (const auto& [field, value] : m_fields) {
        if (QByteArrayView(field).compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

std::optional<qint64> AnswerHead::announcedLength() const
{
    std::optional<qint64> longest;
    for (const QByteArray& field : valuesOf("Content-Length")) {
        for (const QByteArray& length : field.split(',')) {
            if (const QByteArray digits = length.trimmed(); isDigits(digits))
                longest = std::max(longest.value_or(0), numberOf(digits));
        }
    }
    return longest;
}

QByteArray AnswerHead::compression() const
{
    QByteArrayList codings;
    for (const char* name : {"Content-Encoding", "Transfer-Encoding"}) {
        for (const QByteArray& value : valuesOf(name)) {
            for (const QByteArray& coding : value.toLower().split(',')) {
                const QByteArray trimmed = coding.trimmed();
                if (!trimmed.isEmpty() && trimmed != "identity" && trimmed != "chunked")
                    codings.append(trimmed);
            }
        }
    }
    return codings.join(", ");
}

std::optional<QString> AnswerHead::damage() const
{
    QList<qint64> lengths;
    for (const QByteArray& field : valuesOf("Content-Length")) {
        for (const QByteArray& length : field.split(',')) {
            const QByteArray digits = length.trimmed();
            if (!isDigits(digits))
                return tr("The answer could not be read: its length is not a number.");
            lengths.append(numberOf(digits));
        }
    }
    if (lengths.isEmpty())
        return std::nullopt;
    // The transfer would take one and this side another, and so keep a part for the whole.
    if (std::ranges::any_of(lengths, [&](qint64 length) { return length != lengths.first(); }))
        return tr("The answer could not be read: it announces two different lengths.");
    if (!valuesOf("Transfer-Encoding").isEmpty())
        return tr(
            "The answer could not be read: it announces both a length and a transfer coding.");
    return std::nullopt;
}

} // namespace orvane
