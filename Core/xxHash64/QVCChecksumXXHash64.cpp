#include "Core/xxHash64/QVCChecksumXXHash64.h"

#include "Core/Bytes.h"

#include <xxhash.h>

namespace orvane {

const ChecksumClass QVCChecksumXXHash64::kClass{"QVCChecksumXXHash64", "xxhash64", "XXHash",
                                                kQVCXXHash64Length,
                                                ChecksumClass::make<QVCChecksumXXHash64>};

QVCChecksumXXHash64::QVCChecksumXXHash64(const ChecksumClass& checksumClass)
    : QVCChecksum(checksumClass)
    , m_hashState(XXH64_createState(), [](XXH64_state_t* state) { XXH64_freeState(state); })
{
    if (!m_hashState)
        throw std::bad_alloc();
    QVCChecksumXXHash64::restart();
}

std::uint64_t QVCChecksumXXHash64::hash() const
{
    return XXH64_digest(m_hashState.get());
}

void QVCChecksumXXHash64::restart()
{
    XXH64_reset(m_hashState.get(), 0);
}

bool QVCChecksumXXHash64::feed(std::span<const std::byte> data)
{
    return XXH64_update(m_hashState.get(), data.data(), data.size()) == XXH_OK;
}

std::optional<QByteArray> QVCChecksumXXHash64::digest()
{
    return littleEndian(hash());
}

} // namespace orvane
