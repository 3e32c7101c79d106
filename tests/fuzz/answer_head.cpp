// The head of an answer, and the trailer after a chunked body, as a server sends them. The body's
// framing itself is read by the transfer library, which hands us the head's and the trailer's
// lines alone. The first byte sets the pieces in which the rest arrives and, for small heads, the
// bound.

#include "platform/AnswerHead.h"
#include "tests/fuzz/Fuzzing.h"

#include <QByteArrayList>

using namespace orvane;
using orvane::fuzz::require;

namespace {

void checkSound(const AnswerHead& head)
{
    const std::optional<qint64> length = head.announcedLength();
    if (length)
        require(*length >= 0, "an announced length is never negative");
    if (head.state() != AnswerHead::State::complete || head.damage())
        return;
    // A head that is not damaged frames the body one way only.
    if (length) {
        require(head.value("Transfer-Encoding").isEmpty(),
                "a sound head has no transfer coding beside its length");
        for (const auto& [name, value] : head.fields()) {
            if (QByteArrayView(name).compare("Content-Length", Qt::CaseInsensitive) == 0)
                for (const QByteArray& each : value.split(','))
                    require(each.trimmed().toLongLong() == *length || each.trimmed().size() > 18,
                            "each length of a sound head is the announced one");
        }
    }
}

/// Each field once, under the first of its names, its values in the order they came. Checked on
/// heads of a few fields: the check itself goes over them all for each name.
void checkJoined(const AnswerHead& head)
{
    const AnswerHead::Fields joined = head.joinedFields();
    if (head.fields().size() > 256)
        return;
    qsizetype count = 0;
    for (const auto& [name, value] : joined) {
        QByteArrayList values;
        for (const auto& [each, eachValue] : head.fields()) {
            if (QByteArrayView(each).compare(name, Qt::CaseInsensitive) == 0)
                values.append(eachValue);
        }
        const bool isCookie = QByteArrayView(name).compare("Set-Cookie", Qt::CaseInsensitive) == 0;
        require(values.join(isCookie ? "\n" : ", ") == value,
                "a name's values are joined in the order they came");
        count += values.size();
    }
    require(count == head.fields().size(), "each field is joined once, under one name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] % 32;
    const QByteArrayView bytes = fuzz::bytesOf(data + 1, size - 1);
    const qint64 largest = data[0] >= 0x80 ? 64 * 1024 : data[0] * 4;

    AnswerHead whole(largest);
    whole.take(bytes);
    AnswerHead pieces(largest);
    fuzz::inPieces(bytes, piece, [&pieces](QByteArrayView some) { pieces.take(some); });

    require(whole.state() == pieces.state(), "the pieces do not change the state");
    require((whole.state() == AnswerHead::State::tooLarge) == (bytes.size() > largest),
            "the bound holds for all that arrives, trailer and all");
    if (whole.state() != AnswerHead::State::tooLarge) {
        require(whole.status() == pieces.status() && whole.reason() == pieces.reason()
                    && whole.fields() == pieces.fields(),
                "the pieces do not change what the head says");
        checkJoined(whole);
        (void)whole.compression();
        checkSound(whole);
    }
    return 0;
}
