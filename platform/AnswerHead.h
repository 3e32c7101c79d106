#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

/// The head of one answer as it arrives: its status line and fields, and what they say of the body
/// that follows, held to a bound on its size. It judges only what the head says; the transfer that
/// feeds it frames the body.
///
/// The reply of each transfer owns one and feeds it on the reply's thread. It needs no connection:
/// take() reads any bytes.
class AnswerHead {
public:
    using Fields = QList<std::pair<QByteArray, QByteArray>>;

    enum class State {
        reading,  ///< The head goes on.
        complete, ///< The head has ended; what take() gets from here on is a trailer.
        tooLarge, ///< The head and any trailer together have brought more than the bound.
    };

    explicit AnswerHead(qint64 largest);

    /// Takes bytes as they come, in whole lines or not; a line ends with a line feed. The head of
    /// an interim answer (1xx) is forgotten at its end, and the answer's own is read next.
    State take(QByteArrayView bytes);

    State state() const { return m_state; }
    int status() const { return m_status; }
    const QByteArray& reason() const { return m_reason; }
    /// As they came.
    const Fields& fields() const { return m_fields; }
    /// Each name once, where it first came, with the values of all its fields joined: by line
    /// feeds for Set-Cookie, which may hold commas, by commas for the others.
    Fields joinedFields() const;
    /// The first field of that name, in any letter case; empty if there is none.
    QByteArray value(QByteArrayView name) const;

    /// The length of the body that the head announces, if it does; the largest number where its
    /// digits are too many for any number.
    std::optional<qint64> announcedLength() const;

    /// How the body is compressed, as it is or as it travels, "gzip, br"; empty when it is not.
    QByteArray compression() const;

    /// Why the complete head does not frame one answer, in the words of every path: its lengths
    /// disagree, or stand beside a transfer coding, or one is not a number. Nothing for a sound
    /// head.
    std::optional<QString> damage() const;

private:
    void takeLine(QByteArrayView line);
    QByteArrayList valuesOf(QByteArrayView name) const;

    const qint64 m_largest;
    qint64 m_taken = 0;
    State m_state = State::reading;
    QByteArray m_line; ///< Of a line not yet whole.
    int m_status = 0;
    QByteArray m_reason;
    Fields m_fields;
};

} // namespace orvane
