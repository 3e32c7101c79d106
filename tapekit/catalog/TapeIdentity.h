#pragma once

#include <QString>

namespace orvane::catalog {

/// Which tape a catalogue is of: the name and barcode that the drive read from its cartridge, the
/// name empty for a tape without one. A plain value, for any thread.
struct TapeIdentity {
    QString name;
    QString barcode;

    bool operator==(const TapeIdentity&) const = default;
};

} // namespace orvane::catalog
