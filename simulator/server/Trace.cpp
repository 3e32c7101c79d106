#include "simulator/server/Trace.h"

#include "simulator/model/Encoding.h"

#include <unistd.h>

namespace orvane::sim {

Trace::Trace(const LibraryFolder& folder, Library& library)
    : m_library(library)
    , m_file(checked(FileDescriptor::open(folder.trace(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND)))
{}

void Trace::record(TraceEntry entry)
{
    if (entry.device) {
        if (const Cartridge* cartridge = m_library.drive(entry.device->drive).cartridge())
            entry.barcode = cartridge->description.barcode;
    }
    checked(m_file.write(toJson(encode(entry)).toStdString() + '\n'));
}

void Trace::clear()
{
    checked(::ftruncate(m_file.get(), 0), "trace");
}

} // namespace orvane::sim
