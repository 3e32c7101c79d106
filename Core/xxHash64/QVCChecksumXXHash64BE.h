#pragma once

#include "Core/xxHash64/QVCChecksumXXHash64.h"

namespace orvane {

/// xxHash64 in its canonical form, most significant byte first, as xxh64sum prints it.
class QVCChecksumXXHash64BE final : public QVCChecksumXXHash64 {
public:
    static const ChecksumClass kClass;

    QVCChecksumXXHash64BE()
        : QVCChecksumXXHash64(kClass)
    {}

private:
    std::optional<QByteArray> digest() override;
};

} // namespace orvane
