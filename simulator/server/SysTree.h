#pragma once

#include "simulator/model/LibraryDescription.h"
#include "simulator/model/LibraryFolder.h"
#include "simulator/server/ScsiCommand.h"

namespace orvane::sim {

/// Where a logical unit sits on the SAS adapter, which is host 1, channel 0.
struct UnitAddress {
    int target = 0;
    int lun = 0;
    int node = 0; ///< The N of sgN.

    std::string text(char separator) const;
};

/// Keeps a library's sys/ and dev/ shaped like the kernel's. The machine has a SAS adapter, and a
/// SATA controller whose disk is sg0. Both folders are emptied when the tree comes and goes.
class SysTree {
public:
    SysTree(const LibraryFolder& folder, bool adapterBound);
    SysTree(const SysTree&) = delete;
    SysTree& operator=(const SysTree&) = delete;
    ~SysTree();

    void addUnit(UnitAddress address, const Identity& identity, std::optional<quint64> sasAddress);
    void removeUnit(UnitAddress address);
    void addEnclosure(int number, const EnclosureDescription& enclosure);
    void removeEnclosure(int number);

private:
    using Path = std::filesystem::path;

    void addPciDevice(const Path& device, int deviceClass, int vendor, int product);
    void bind(const Path& device, const std::string& driver);
    void addScsiDevice(const Path& device, int node, const Identity& identity);
    void write(const Path& file, const QByteArray& contents) const;
    void link(const Path& from, const Path& to) const;
    void clear() const;

    LibraryFolder m_folder;
};

} // namespace orvane::sim
