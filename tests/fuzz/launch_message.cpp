// The message that a later launch sends over the command socket, as it arrives: the first byte
// sets the pieces in which the rest comes. What is read whole must be what Qt itself reads.

#include "app/shell/LaunchMessage.h"
#include "tests/fuzz/Fuzzing.h"

#include <QDataStream>

using namespace orvane;
using orvane::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const qsizetype piece = 1 + data[0] % 64;
    const QByteArrayView bytes = fuzz::bytesOf(data + 1, size - 1);

    LaunchMessage whole;
    whole.take(bytes);
    LaunchMessage pieces;
    fuzz::inPieces(bytes, piece, [&pieces](QByteArrayView some) { pieces.take(some); });

    require(whole.reading() == pieces.reading(), "the pieces do not change the reading");
    require(whole.urls() == pieces.urls() && whole.refused() == pieces.refused(),
            "the pieces do not change the URLs");
    require(whole.urls().size() <= LaunchMessage::kMostURLs && whole.refused() >= 0,
            "no more URLs are kept than a message may hand on");
    if (whole.reading() != LaunchMessage::Reading::complete)
        return 0;
    require(whole.refused() == 0 || whole.urls().size() == LaunchMessage::kMostURLs,
            "only those beyond the most are refused");

    QDataStream stream(bytes.toByteArray());
    QByteArrayList read;
    stream >> read;
    require(stream.status() == QDataStream::Ok, "a whole message is one that Qt reads");
    require(read.mid(0, LaunchMessage::kMostURLs) == whole.urls(),
            "the URLs are those that Qt reads");
    return 0;
}
