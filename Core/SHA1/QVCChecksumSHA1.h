#pragma once

#include "Core/MessageDigest.h"

namespace orvane {

/// SHA-1, 20 bytes.
class QVCChecksumSHA1 final : public MessageDigest {
public:
    static const ChecksumClass kClass;

    QVCChecksumSHA1()
        : MessageDigest(kClass, "SHA1")
    {}
};

} // namespace orvane
