#pragma once

#include "Core/MessageDigest.h"

namespace orvane {

/// SHA-512, 64 bytes.
class QVCChecksumSHA512 final : public MessageDigest {
public:
    static const ChecksumClass kClass;

    QVCChecksumSHA512()
        : MessageDigest(kClass, "SHA512")
    {}
};

} // namespace orvane
