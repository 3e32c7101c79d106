#pragma once

#include "platform/FileDescriptor.h"
#include "simulator/server/Library.h"

namespace orvane::sim {

/// Writes trace.log, one JSON object to a line.
class Trace {
public:
    Trace(const LibraryFolder& folder, Library& library);

    /// Adds the barcode of the cartridge in the entry's drive.
    void record(TraceEntry entry);
    void clear();

private:
    Library& m_library;
    FileDescriptor m_file;
};

} // namespace orvane::sim
