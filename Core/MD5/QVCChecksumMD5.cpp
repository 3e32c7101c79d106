#include "Core/MD5/QVCChecksumMD5.h"

namespace orvane {

const ChecksumClass QVCChecksumMD5::kClass{"QVCChecksumMD5", "md5", "MD5", 16,
                                           ChecksumClass::make<QVCChecksumMD5>};

} // namespace orvane
