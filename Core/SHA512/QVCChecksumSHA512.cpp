#include "Core/SHA512/QVCChecksumSHA512.h"

namespace orvane {

const ChecksumClass QVCChecksumSHA512::kClass{"QVCChecksumSHA512", "sha512", "sha512", 64,
                                              ChecksumClass::make<QVCChecksumSHA512>};

} // namespace orvane
