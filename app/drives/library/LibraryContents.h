#pragma once

#include "tapekit/scsi/SCSILibraryElement.h"

#include <QCoreApplication>

#include <optional>

namespace orvane {

/// A slot or a drive, and the cartridge in it.
struct LibraryPlace {
    SCSILibraryElementType type = SCSILibraryElementType::Unknown;
    int address = 0;
    bool isOccupied = false;
    QString volumeTag;

    bool isMailSlot() const { return type == SCSILibraryElementType::ImportExport; }
};

/// What the library window shows of one element list, and which moves that list allows.
class LibraryContents {
    Q_DECLARE_TR_FUNCTIONS(LibraryContents)

public:
    LibraryContents() = default;
    /// `drive` is the element of the window's drive, if the list tells which it is.
    LibraryContents(const SCSILibraryElementList& elements,
                    const std::optional<SCSILibraryElement>& drive);

    /// The first mail slot, then the storage slots in the library's order.
    const QList<LibraryPlace>& gridItems() const { return m_gridItems; }
    /// The window's drive. The library's other drives are not shown.
    const std::optional<LibraryPlace>& drive() const { return m_drive; }
    bool isDriveAddress(int address) const { return m_drive && m_drive->address == address; }
    bool driveIsFull() const { return m_drive && m_drive->isOccupied; }
    /// Further mail slots count, though they are not shown.
    qsizetype totalSlots() const { return m_totalSlots; }

    /// Why the robot must not be asked for this move, as a description and a reason.
    std::optional<Error> refusalOfMove(int from, int to, bool isDriveMounted) const;
    /// Shows a move ahead of the list that confirms it.
    void moveCartridge(int from, int to);

private:
    LibraryPlace* placeAt(int address);
    QString getElementDetailHelp() const;

    QList<LibraryPlace> m_gridItems;
    std::optional<LibraryPlace> m_drive;
    QList<int> m_addresses;
    qsizetype m_totalSlots = 0;
    int m_minSlotElement = 0;
    int m_maxSlotElement = 0;
};

} // namespace orvane
