#include "simulator/server/Cartridge.h"

#include "simulator/model/Volume.h"

namespace orvane::sim {

Cartridge::Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder)
    : Cartridge(described, ownFolder, !std::filesystem::exists(ownFolder))
{}

Cartridge::Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder,
                     bool isNew)
    : description(described)
    , folder(ownFolder)
    , memory(folder / "memory", description)
{
    constexpr int tapeSerialLength = 6;

    MediumControls::discard(folder);
    controls = MediumControls::map(folder);
    if (isNew && description.volumeName) {
        Volume::format(folder, description.volumeName->toStdString(), description.used);
        memory.labelAsFormatted(*description.volumeName,
                                description.barcode.left(tapeSerialLength));
    }
    if (isNew && description.clarivo)
        memory.calibrate(description);
}

CartridgeStatus Cartridge::status() const
{
    return {
        .place = description.place,
        .serial = description.serial,
        .formatted = Volume::isFormatted(folder),
        .consistent = Volume::isConsistent(folder),
        .bytesRead = controls->bytesRead,
        .bytesWritten = controls->bytesWritten,
        .operations = controls->operations,
        .indexWrites = controls->indexWrites,
        .faultsFired = controls->faultsFired,
    };
}

} // namespace orvane::sim
