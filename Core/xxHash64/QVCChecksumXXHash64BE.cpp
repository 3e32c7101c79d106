#include "Core/xxHash64/QVCChecksumXXHash64BE.h"

#include "Core/Bytes.h"

namespace orvane {

const ChecksumClass QVCChecksumXXHash64BE::kClass{"QVCChecksumXXHash64BE", "xxhash64be", "XXHash",
                                                  kQVCXXHash64Length,
                                                  ChecksumClass::make<QVCChecksumXXHash64BE>};

std::optional<QByteArray> QVCChecksumXXHash64BE::digest()
{
    return bigEndian(hash());
}

} // namespace orvane
