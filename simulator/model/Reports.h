#pragma once

#include "simulator/model/Faults.h"
#include "simulator/model/LibraryDescription.h"

#include <QStringList>

namespace orvane::sim {

/// One thing that happened to a device.
struct TraceEntry {
    enum class Kind { Command, OpenRefused, ToolStarted, Mounted, IndexWritten, ToolEnded };

    Kind kind = Kind::Command;
    std::optional<Device> device{}; ///< Absent for a tool that names no drive.
    QString barcode{};              ///< The cartridge in the drive at that moment.
    QByteArray cdb{};
    QByteArray data{}; ///< What was sent to the device.
    std::optional<Tool> tool{};
    QStringList arguments{}; ///< The tool's, without its name.

    bool is(Opcode opcode) const { return cdb.startsWith(static_cast<char>(opcode)); }
};

struct DriveStatus {
    QString serial{};
    QString node{};        ///< The path of its sg node; empty while it is unplugged.
    QString changerNode{}; ///< Likewise.
    QString barcode{};     ///< Empty without a cartridge.
    bool loaded = false;   ///< False for a cartridge that is ejected or still loading.
    int toolPid = 0;       ///< The LTFS tool that holds the drive.
    QString mountPoint{};  ///< Where that tool has mounted the volume.
};

/// The counts run from the start of the simulator.
struct CartridgeStatus {
    Place place{};
    QString serial{};
    bool formatted = false;
    bool consistent = true; ///< False while it is mounted, and after ltfs was killed.
    qint64 bytesRead = 0;   ///< From the medium: what the page cache answers is not counted.
    qint64 bytesWritten = 0;
    qint64 operations = 0;
    qint64 indexWrites = 0;
    qint64 faultsFired = 0; ///< Mount faults and flipped bytes, since the faults were cleared.
    /// When the drive had written out the last data it took, in nanoseconds of the steady clock.
    qint64 writtenOutAt = 0;
};

} // namespace orvane::sim
