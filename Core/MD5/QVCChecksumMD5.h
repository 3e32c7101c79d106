#pragma once

#include "Core/MessageDigest.h"

namespace orvane {

/// MD5, 16 bytes.
class QVCChecksumMD5 final : public MessageDigest {
public:
    static const ChecksumClass kClass;

    QVCChecksumMD5()
        : MessageDigest(kClass, "MD5")
    {}
};

} // namespace orvane
