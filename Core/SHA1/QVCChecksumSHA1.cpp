#include "Core/SHA1/QVCChecksumSHA1.h"

namespace orvane {

const ChecksumClass QVCChecksumSHA1::kClass{"QVCChecksumSHA1", "sha1", "sha1", 20,
                                            ChecksumClass::make<QVCChecksumSHA1>};

} // namespace orvane
