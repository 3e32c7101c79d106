#include "platform/AnswerHead.h"

#include "tests/support/Testing.h"

#include <limits>

namespace orvane::test {
namespace {

using State = AnswerHead::State;

AnswerHead headOf(QByteArrayView bytes, qint64 largest = 64 * 1024)
{
    AnswerHead head(largest);
    head.take(bytes);
    return head;
}

TEST(AnswerHead, ReadsTheAnswersOwnHeadInWhateverPiecesItComes)
{
    const QByteArray bytes =
        "HTTP/1.1 100 Continue\r\nX-Step: 1\r\n\r\n"
        "HTTP/1.1 404 Not Found Here\r\nSet-Cookie: a=1, b\r\n"
        "content-type:text/plain\r\nSet-Cookie: c=2\r\nX-List: 1\nX-List: 2\r\n"
        "no colon\r\n\r\n";
    for (const qsizetype piece : {bytes.size(), qsizetype(1), qsizetype(7)}) {
        AnswerHead head(64 * 1024);
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            head.take(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
        EXPECT_EQ(head.state(), State::complete);
        EXPECT_EQ(head.status(), 404);
        EXPECT_EQ(head.reason(), "Not Found Here");
        EXPECT_EQ(head.value("CONTENT-TYPE"), "text/plain");
        EXPECT_EQ(head.value("X-Step"), "");
        const AnswerHead::Fields joined{
            {"Set-Cookie", "a=1, b\nc=2"}, {"content-type", "text/plain"}, {"X-List", "1, 2"}};
        EXPECT_EQ(head.joinedFields(), joined);
    }
    EXPECT_EQ(headOf("HTTP/2 200\r\ncontent-length: 3\r\n").state(), State::reading);
}

TEST(AnswerHead, IsHeldToItsBoundTrailerAndAll)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nX-Pad: " + QByteArray(80, 'p') + "\r\n\r\n";
    EXPECT_EQ(headOf(head, head.size()).state(), State::complete);
    EXPECT_EQ(headOf(head, head.size() - 1).state(), State::tooLarge);
    // A line without its end counts as much.
    EXPECT_EQ(headOf("HTTP/1.1 200 OK\r\nX-Endless: " + QByteArray(100, 'e'), 100).state(),
              State::tooLarge);

    AnswerHead answer(head.size() + 10);
    answer.take(head);
    EXPECT_EQ(answer.take("X-Trailer: 1\r\n"), State::tooLarge);
    EXPECT_EQ(answer.take("\r\n"), State::tooLarge);
}

TEST(AnswerHead, SaysWhatItAnnouncesOfTheBody)
{
    const QString two = "The answer could not be read: it announces two different lengths.";
    const QString coding =
        "The answer could not be read: it announces both a length and a transfer coding.";
    const QString notNumber = "The answer could not be read: its length is not a number.";
    constexpr qint64 kBeyond = std::numeric_limits<qint64>::max();
    const struct {
        QByteArray fields;
        std::optional<qint64> length;
        std::optional<QString> damage;
    } cases[] = {
        {"", std::nullopt, std::nullopt},
        {"Content-Length: 45\r\n", 45, std::nullopt},
        {"Content-Length: 45\r\ncontent-length: 045\r\n", 45, std::nullopt},
        {"Content-Length: 45, 45\r\n", 45, std::nullopt},
        {"Content-Length: 450\r\nContent-Length: 45\r\n", 450, two},
        {"Content-Length: 45\r\nContent-Length: 450\r\n", 450, two},
        {"Content-Length: 45, 450\r\n", 450, two},
        {"Content-Length: 45\r\nTransfer-Encoding: chunked\r\n", 45, coding},
        {"Transfer-Encoding: chunked\r\nContent-Length: 45\r\n", 45, coding},
        {"Content-Length: -1\r\n", std::nullopt, notNumber},
        {"Content-Length: 4 5\r\n", std::nullopt, notNumber},
        {"Content-Length:\r\n", std::nullopt, notNumber},
        {"Content-Length: 99999999999999999999999\r\n", kBeyond, std::nullopt},
        {"Transfer-Encoding: chunked\r\n", std::nullopt, std::nullopt},
    };
    for (const auto& [fields, length, damage] : cases) {
        const AnswerHead head = headOf("HTTP/1.1 200 OK\r\n" + fields + "\r\n");
        EXPECT_EQ(head.announcedLength(), length) << fields.toStdString();
        EXPECT_EQ(head.damage(), damage) << fields.toStdString();
    }
}

TEST(AnswerHead, NamesEachCompressionWhereverItStands)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"Content-Encoding: identity\r\nTransfer-Encoding: chunked\r\n", ""},
        {"Content-Encoding: GZIP\r\n", "gzip"},
        {"Transfer-Encoding: gzip, chunked\r\n", "gzip"},
        {"Content-Encoding: br\r\nTransfer-Encoding: deflate ,chunked\r\n", "br, deflate"},
    };
    for (const auto& [fields, compression] : cases)
        EXPECT_EQ(headOf("HTTP/1.1 200 OK\r\n" + fields + "\r\n").compression(), compression);
}

} // namespace
} // namespace orvane::test
