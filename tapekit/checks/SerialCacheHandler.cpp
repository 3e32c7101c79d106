#include "tapekit/checks/SerialCacheHandler.h"

#include "platform/UserDefaults.h"

namespace orvane {
namespace {

const QString keyForSerialUserDefault = "cachedLTOSerialKey";
const QString keyForSerialThunderboltVendorCache = "cachedThunderboltVendor";

} // namespace

void SerialCacheHandler::storeSerial(qint64 serial) const
{
    UserDefaults::standard().setValue(keyForSerialUserDefault, serial);
}

std::optional<qint64> SerialCacheHandler::requestSerialFromCache() const
{
    const qint64 serial = UserDefaults::standard().integerForKey(keyForSerialUserDefault);
    return serial == 0 ? std::nullopt : std::optional(serial);
}

void SerialCacheHandler::clearSerialFromCache() const
{
    UserDefaults::standard().remove(keyForSerialUserDefault);
}

void SerialCacheHandler::storeThunderboltVendor(ThunderboltVendor vendor) const
{
    UserDefaults::standard().setValue(keyForSerialThunderboltVendorCache, prettyVendorName(vendor));
}

std::optional<ThunderboltVendor> SerialCacheHandler::requestThunderboltVendorFromCache() const
{
    return thunderboltVendorFromRawValue(
        UserDefaults::standard().stringForKey(keyForSerialThunderboltVendorCache));
}

void SerialCacheHandler::clearThunderboltVendorFromCache() const
{
    UserDefaults::standard().remove(keyForSerialThunderboltVendorCache);
}

void SerialCacheHandler::clearAllCache() const
{
    clearSerialFromCache();
    clearThunderboltVendorFromCache();
}

} // namespace orvane
