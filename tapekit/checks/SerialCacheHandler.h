#pragma once

#include "tapekit/ltfs/Vendors.h"

namespace orvane {

/// Keeps, in the settings, the serial number that the user gave for an enclosure, and that
/// enclosure's vendor. For any thread.
class SerialCacheHandler {
public:
    void storeSerial(qint64 serial) const;
    /// Nothing for 0 too.
    std::optional<qint64> requestSerialFromCache() const;
    void clearSerialFromCache() const;

    void storeThunderboltVendor(ThunderboltVendor vendor) const;
    std::optional<ThunderboltVendor> requestThunderboltVendorFromCache() const;
    void clearThunderboltVendorFromCache() const;

    void clearAllCache() const;
};

} // namespace orvane
