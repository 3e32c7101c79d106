#pragma once

#include "Core/QVCChecksum.h"

namespace orvane {

/// The choice that switches verification off: it counts bytes and never has a value.
class QVCChecksumOff final : public QVCChecksum {
public:
    static inline const ChecksumClass kClass{"QVCChecksumOff", "None", "Off", 0,
                                             ChecksumClass::make<QVCChecksumOff>};

    QVCChecksumOff()
        : QVCChecksum(kClass)
    {}
};

} // namespace orvane
