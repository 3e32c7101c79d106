#pragma once

#include "simulator/model/LibraryDescription.h"

#include <QByteArray>

#include <filesystem>
#include <map>

// A library may run real LTFS tools behind its drives. Each cartridge's data is then a folder of
// their file tape backend, which keeps the records, and the attributes that the tools write to the
// cartridge memory, side by side.
namespace orvane::sim {

/// The backend's folder inside a cartridge's own folder.
std::filesystem::path tapeFolder(const std::filesystem::path& cartridgeFolder);

/// Writes the backend's description of the cartridge: its capacity and write protection.
void describeTape(const std::filesystem::path& cartridgeFolder,
                  const CartridgeDescription& cartridge);

/// Whether the tools have partitioned the tape.
bool isTapeFormatted(const std::filesystem::path& cartridgeFolder);

/// The attributes of partition 0 that the tools have written, each in the form that READ
/// ATTRIBUTE returns it (identifier, format, length, value).
std::map<int, QByteArray> attributesOnTape(const std::filesystem::path& cartridgeFolder);

/// Formats a cartridge as it is described, with the tools below `prefix`. Throws on failure.
void formatTape(const QString& prefix, const std::filesystem::path& cartridgeFolder,
                const CartridgeDescription& cartridge);

/// Where the tools below `prefix` are.
std::filesystem::path realTool(const QString& prefix, const char* name);

} // namespace orvane::sim
