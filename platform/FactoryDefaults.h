#pragma once

#include <QVariantMap>

namespace orvane {

/// What the settings are before anyone has changed them. A switch that is not listed is off.
inline QVariantMap factoryDefaults()
{
    return {
        {"AlsoSkipWhenRetrieving", false},   {"ChecksumType", "xxhash64be"},
        {"EjectAfterArchive", "eject"},      {"EjectAfterRetrieve", "none"},
        {"LastUsedTransferMode", "Archive"}, {"RetrieveWithFullPath", false},
        {"SkipItemsPathExtensions", ""},
    };
}

} // namespace orvane
