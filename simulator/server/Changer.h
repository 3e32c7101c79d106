#pragma once

#include "simulator/model/LibraryDescription.h"
#include "simulator/server/ScsiCommand.h"

namespace orvane::sim {

class Library;

/// The robot of a Library's changer, which the Library owns and which knows where the cartridges
/// are. It goes by the number of the drive that describes it, and serves the drives in it too.
class Changer {
public:
    Changer(Library& library, int drive, const LibraryDescription& description);

    Identity identity() const;
    ScsiAnswer execute(const ScsiCommand& command);

    bool has(Place place) const;
    std::optional<Place> firstEmptySlot() const;
    void setBusy(bool busy) { m_busy = busy; }

private:
    enum class ElementType { All, Transport, Storage, ImportExport, DataTransfer };

    struct Element {
        int address;
        ElementType type;
        std::optional<Place> place; ///< The picker never keeps a cartridge.
    };

    ScsiAnswer moveMedium(const ScsiCommand& command);
    ScsiAnswer readElementStatus(const ScsiCommand& command) const;
    QByteArray descriptor(const Element& element, bool withVolumeTag, bool withIdentifier) const;
    std::optional<Place> placeAt(int address) const;

    Library& m_library;
    ChangerDescription m_description;
    QString m_serial;
    std::vector<Element> m_elements; ///< By address.
    bool m_busy = false;
};

} // namespace orvane::sim
