#include "simulator/server/Cartridge.h"

#include "simulator/model/RealTools.h"
#include "simulator/model/Volume.h"

#include <QRegularExpression>

namespace orvane::sim {

namespace {

constexpr int volumeCoherency = 0x080C;

/// The volume's identifier, which the tools keep in the coherency attribute.
QString volumeIdIn(const std::map<int, QByteArray>& attributes)
{
    static const QRegularExpression uuid("[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}");
    const auto found = attributes.find(volumeCoherency);
    return found == attributes.end() ? QString()
                                     : uuid.match(QString::fromLatin1(found->second)).captured();
}

} // namespace

Cartridge::Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder,
                     const std::optional<QString>& tools)
    : Cartridge(described, ownFolder, tools, !std::filesystem::exists(ownFolder))
{}

Cartridge::Cartridge(const CartridgeDescription& described, const std::filesystem::path& ownFolder,
                     const std::optional<QString>& tools, bool isNew)
    : description(described)
    , folder(ownFolder)
    , memory(folder / "memory", description)
    , tools(tools)
{
    constexpr int tapeSerialLength = 6;

    MediumControls::discard(folder);
    controls = MediumControls::map(folder);
    if (tools) {
        describeTape(folder, description);
        if (isNew && description.volumeName)
            formatTape(*tools, folder, description);
        else
            m_seenOnTape = attributesOnTape(folder);
        takeWhatToolsWrote();
    } else if (isNew && description.volumeName) {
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
        .formatted = tools ? isTapeFormatted(folder) : Volume::isFormatted(folder),
        .consistent = tools || Volume::isConsistent(folder),
        .bytesRead = controls->bytesRead,
        .bytesWritten = controls->bytesWritten,
        .operations = controls->operations,
        .indexWrites = controls->indexWrites,
        .faultsFired = controls->faultsFired,
        .writtenOutAt = controls->writtenOutAt,
    };
}

void Cartridge::takeWhatToolsWrote()
{
    if (!tools)
        return;
    std::map<int, QByteArray> onTape = attributesOnTape(folder);
    if (volumeIdIn(onTape) != volumeIdIn(m_seenOnTape))
        memory.eraseCalibration();
    for (const auto& [identifier, attribute] : onTape) {
        const auto seen = m_seenOnTape.find(identifier);
        if (seen == m_seenOnTape.end() || seen->second != attribute)
            memory.take(attribute);
    }
    m_seenOnTape = std::move(onTape);
}

} // namespace orvane::sim
