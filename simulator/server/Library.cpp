#include "simulator/server/Library.h"

#include "simulator/model/Encoding.h"
#include "simulator/model/RealTools.h"

#include <unistd.h>

#include <algorithm>

namespace orvane::sim {

namespace {

LibraryDescription describe(const LibraryFolder& folder, const std::optional<QString>& tools)
{
    LibraryDescription description =
        std::filesystem::exists(folder.description())
            ? decoded<LibraryDescription>(fromJson(loadFile(folder.description())))
            : LibraryDescription::standard();
    if (tools)
        description.tools = tools->isEmpty() ? std::nullopt : tools;
    if (description.tools) {
        const std::filesystem::path prefix = description.tools->toStdString();
        description.tools = QString::fromStdString(std::filesystem::absolute(prefix));
        for (const char* name : {"ltfs", "mkltfs", "ltfsck"}) {
            if (::access(realTool(*description.tools, name).c_str(), X_OK) != 0)
                refuse("There is no LTFS tool "
                       + QString::fromStdString(realTool(*description.tools, name)));
        }
    }
    return description;
}

} // namespace

Library::Library(const LibraryFolder& folder, const std::optional<QString>& tools)
    : m_folder(folder)
    , m_description(describe(folder, tools).completed())
{
    for (const DriveDescription& described : m_description.drives) {
        if (const std::optional<int> other = described.inChangerOf;
            other
            && (described.changer || *other == driveCount() || *other < 0
                || *other >= std::ssize(m_description.drives)
                || !m_description.drives[*other].changer))
            refuse("Drive " + QString::number(driveCount())
                   + " can only be in the changer that another drive describes");
        m_drives.emplace_back(described);
    }
    for (int number = 0; number < driveCount(); ++number) {
        if (m_description.drives[number].changer)
            m_changers.try_emplace(number, *this, number, m_description);
    }

    const std::vector<CartridgeDescription>& all = m_description.cartridges;
    for (const CartridgeDescription& described : all) {
        if (described.barcode.isEmpty()
            || std::ranges::count(all, described.barcode, &CartridgeDescription::barcode) > 1)
            refuse("Every cartridge needs a barcode of its own");
        requireFree(described.place);
        m_cartridges.emplace_back(described, folder.cartridge(described.barcode),
                                  m_description.tools);
    }
    for (Cartridge& cartridge : m_cartridges)
        enterDrive(cartridge);
    for (Drive& drive : m_drives)
        drive.becomeReady();
    save();
}

Drive& Library::drive(int number)
{
    if (number < 0 || number >= driveCount())
        refuse("There is no drive " + QString::number(number));
    return m_drives[number];
}

Changer& Library::changer(int drive)
{
    const std::optional<int> around = m_description.changerAround(inDrive(drive));
    if (!around)
        refuse("There is no changer around drive " + QString::number(drive));
    return m_changers.at(*around);
}

Cartridge& Library::cartridge(const QString& barcode)
{
    for (Cartridge& cartridge : m_cartridges) {
        if (cartridge.description.barcode == barcode)
            return cartridge;
    }
    refuse("There is no cartridge " + barcode);
}

Cartridge* Library::cartridgeAt(Place place)
{
    for (Cartridge& cartridge : m_cartridges) {
        if (cartridge.description.place == place)
            return &cartridge;
    }
    return nullptr;
}

ScsiAnswer Library::execute(Device device, const ScsiCommand& command)
{
    return device.kind == Device::Kind::Drive ? drive(device.drive).execute(command)
                                              : changer(device.drive).execute(command);
}

void Library::move(Cartridge& cartridge, Place destination)
{
    Place& place = cartridge.description.place;
    if (place != destination)
        requireFree(destination);
    if (place.kind == Place::Kind::Drive)
        drive(place.drive).release();
    if (m_description.changerAround(destination) != m_description.changerAround(place))
        cartridge.lastSlot.reset();
    place = destination;
    enterDrive(cartridge);
    save();
}

void Library::setWriteProtected(Cartridge& cartridge, bool isProtected)
{
    cartridge.description.writeProtected = isProtected;
    if (cartridge.tools)
        describeTape(cartridge.folder, cartridge.description);
    save();
}

void Library::clearFaults()
{
    for (Cartridge& cartridge : m_cartridges)
        cartridge.controls->clearFaults();
    for (auto& [drive, changer] : m_changers)
        changer.setBusy(false);
}

void Library::requireFree(Place place)
{
    if (place == onShelf())
        return;
    const bool exists = place.kind == Place::Kind::Drive
                            ? place.drive >= 0 && place.drive < driveCount()
                            : changer(place.drive).has(place);
    if (!exists)
        refuse("There is no " + encode(place).toString());
    if (cartridgeAt(place))
        refuse(encode(place).toString() + " is taken");
}

void Library::enterDrive(Cartridge& cartridge)
{
    const Place place = cartridge.description.place;
    if (place.kind != Place::Kind::Drive)
        return;
    drive(place.drive).accept(cartridge);
    if (!cartridge.lastSlot && m_description.changerAround(place))
        cartridge.lastSlot = changer(place.drive).firstEmptySlot();
}

void Library::save()
{
    m_description.cartridges.clear();
    for (const Cartridge& cartridge : m_cartridges)
        m_description.cartridges.push_back(cartridge.description);
    saveFile(m_folder.description(), toJson(encode(m_description), true));
}

} // namespace orvane::sim
