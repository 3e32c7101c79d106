#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the fuzz targets share.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace orvane::fuzz {

/// Stops the run where a property of the parser does not hold, so that the fuzzer keeps the input.
inline void require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "Does not hold: %s\n", property);
    std::abort();
}

inline QByteArrayView bytesOf(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), qsizetype(size)};
}

/// Hands `bytes` to `take` in pieces of `piece` bytes, the last one shorter.
template <typename Take>
void inPieces(QByteArrayView bytes, qsizetype piece, Take take)
{
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        take(bytes.sliced(at, std::min(piece, bytes.size() - at)));
}

} // namespace orvane::fuzz
