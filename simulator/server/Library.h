#pragma once

#include "simulator/model/LibraryFolder.h"
#include "simulator/server/Changer.h"
#include "simulator/server/Drive.h"

#include <deque>

namespace orvane::sim {

/// The drives, changers and cartridges of one folder, and where each cartridge is. It keeps
/// library.json up to date. Asking for something that it does not have throws.
class Library {
public:
    /// A folder without a library gets the standard one. `tools` replaces the prefix of the real
    /// LTFS tools that its description names.
    explicit Library(const LibraryFolder& folder, const std::optional<QString>& tools = {});
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const LibraryDescription& description() const { return m_description; }
    int driveCount() const { return static_cast<int>(m_drives.size()); }
    Drive& drive(int number);
    Changer& changer(int drive);
    Cartridge& cartridge(const QString& barcode);
    std::deque<Cartridge>& cartridges() { return m_cartridges; }
    Cartridge* cartridgeAt(Place place);

    ScsiAnswer execute(Device device, const ScsiCommand& command);

    void move(Cartridge& cartridge, Place destination);
    void setWriteProtected(Cartridge& cartridge, bool isProtected);
    void clearFaults();

private:
    void requireFree(Place place);
    void enterDrive(Cartridge& cartridge);
    void save();

    LibraryFolder m_folder;
    LibraryDescription m_description;
    std::deque<Cartridge> m_cartridges;
    std::deque<Drive> m_drives;
    std::map<int, Changer> m_changers;
};

} // namespace orvane::sim
