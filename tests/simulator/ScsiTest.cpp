#include "platform/Files.h"
#include "platform/ScsiWire.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/Testing.h"

#include <future>

namespace orvane::test {
namespace {

using namespace sim;
using testing::ElementsAre;

constexpr auto testUnitReady = "000000000000";
constexpr auto inquiry = "120000002400";
constexpr auto load = "1b0000000100";
constexpr auto unload = "1b0000000000";
constexpr auto readDeviceStatus = "4d005100000000ffff00";
constexpr auto readAttributes = "8c000000000000000000000100000000";
constexpr auto readElements = "b810000004000000ffff0000";

/// An open node that is spoken to in hexadecimal.
class Node {
public:
    explicit Node(const QString& path)
        : m_socket(scsiwire::openNode(path.toStdString()))
    {}

    /// "good", a sense such as "2/3A00", or the text of an errno.
    QString send(const QString& cdb, const QByteArray& dataOut = {})
    {
        const QByteArray command = QByteArray::fromHex(cdb.toLatin1());
        data.resize(dataOut.isEmpty() ? 0x10000 : 0);
        const int error = scsiwire::execute(m_socket.get(), std::as_bytes(std::span(command)),
                                            std::as_bytes(std::span(dataOut)),
                                            std::as_writable_bytes(std::span(data)), 60s, reply);
        if (error != 0)
            return std::strerror(-error);
        data.chop(reply.residue);
        const auto& sense = reply.sense;
        return reply.status == 0 ? "good"
                                 : QString::asprintf("%X/%02X%02X", sense[2], sense[12], sense[13]);
    }

    QByteArray read(const QString& cdb)
    {
        EXPECT_EQ(send(cdb), "good") << cdb.toStdString();
        return data;
    }

    QString move(int from, int to)
    {
        return send(QString::asprintf("a5000000%04x%04x00000000", from, to));
    }

    QString writeAttribute(const QByteArray& hexList)
    {
        const QByteArray list = QByteArray::fromHex(hexList);
        return send(QString::asprintf("8d000000000000000000%08x0000", int(list.size())), list);
    }

    QByteArray data;
    scsiwire::Reply reply;

private:
    FileDescriptor m_socket;
};

int openError(const QString& node)
{
    const int result = scsiwire::openNode(node.toStdString());
    const FileDescriptor socket(std::max(result, -1));
    return std::max(-result, 0);
}

TEST(SimulatedDrive, GoesFromEmptyThroughLoadingToEjectedAndBack)
{
    SimulatedLibrary library({.drives = {{}}, .cartridges = {{.barcode = "SIM001L8"}}});
    Node drive(library.drive().node);
    const auto loaderByte = [&] { return drive.read(readDeviceStatus).mid(9, 1).toHex(); };

    EXPECT_EQ(drive.read(inquiry).toHex().left(4), "0180");
    EXPECT_EQ(drive.data.mid(8), "IBM     ULTRIUM-HH8     Q385");
    EXPECT_EQ(drive.send(testUnitReady), "2/3A00");
    EXPECT_EQ(drive.send(readAttributes), "2/3A00");
    EXPECT_EQ(drive.send(load), "2/3A00");
    EXPECT_EQ(loaderByte(), "00");

    library.insert("SIM001L8");
    for (const char* expected : {"2/0401", "2/0401", "6/2800", "good", "good"})
        EXPECT_EQ(drive.send(testUnitReady), expected);
    EXPECT_EQ(loaderByte(), "17");

    EXPECT_EQ(drive.send(unload), "good");
    EXPECT_EQ(loaderByte(), "10");
    EXPECT_EQ(drive.send(testUnitReady), "2/0402");
    EXPECT_EQ(drive.send(load), "good");
    EXPECT_EQ(drive.send(inquiry), "good") << "which leaves the unit attention in place";
    EXPECT_EQ(drive.send(readAttributes), "6/2800");
    EXPECT_EQ(drive.send(testUnitReady), "good");
}

TEST(SimulatedDrive, ChecksAndKeepsWhatIsWrittenToTheCartridgeMemory)
{
    SimulatedLibrary library(LibraryDescription::singleDrive({.barcode = "SIM001L8"}));
    {
        Node drive(library.drive().node);
        EXPECT_TRUE(drive.read(readAttributes).contains("SNSIM001L8"));
        EXPECT_EQ(library.attribute("SIM001L8", 0x0800), std::nullopt);

        EXPECT_EQ(drive.writeAttribute("0000000c 1601 01 0003 00ff80"), "good");
        EXPECT_TRUE(drive.read(readAttributes).endsWith(QByteArray::fromHex("160101000300ff80")));
        EXPECT_EQ(drive.writeAttribute("0000000c 1601 01 0004 00ff80"), "5/1A00");
        EXPECT_EQ(drive.writeAttribute("0000000a 0401 01 0001 41"), "5/2600");
        library.setWriteProtected("SIM001L8", true);
        EXPECT_EQ(drive.writeAttribute("0000000a 1601 01 0001 41"), "7/2700");
    }
    library.restart();
    EXPECT_EQ(library.attribute("SIM001L8", 0x1601), QByteArray::fromHex("00ff80"));
    EXPECT_TRUE(
        Node(library.drive().node).read("4d005700000000ffff00").toHex().endsWith("008003020001"));
}

TEST(SimulatedChanger, MovesCartridgesAndReportsWhereTheyCameFrom)
{
    SimulatedLibrary library;
    Node robot(library.drive(1).changerNode);
    const int drive = library.elementAddress(inDrive(1));
    const auto slot = [&](int number) { return library.elementAddress(inSlot(number, 1)); };

    EXPECT_EQ(robot.send(readDeviceStatus), "5/2400");
    EXPECT_EQ(robot.move(slot(7), drive), "5/3B0E");
    EXPECT_EQ(robot.move(slot(0), slot(1)), "5/3B0D");
    EXPECT_EQ(robot.move(slot(0), slot(8)), "5/2101");
    library.setRobotBusy(1, true);
    EXPECT_EQ(robot.move(slot(1), drive), "2/0401");
    library.setRobotBusy(1, false);
    EXPECT_EQ(robot.move(slot(1), drive), "good");

    EXPECT_EQ(robot.read(readElements).size(), 8 + 4 * 8 + 11 * 52);
    EXPECT_EQ(
        robot.read("b814000004000000ffff0000"),
        QByteArray::fromHex("0100 0001 0000003c  0480 0034 00000034  0100 09 000000000000 81 1001")
            + QByteArray("SIM003L8").leftJustified(32) + QByteArray(8, '\0'));

    library.restart();
    EXPECT_EQ(library.drive(1).barcode, "SIM003L8");
}

TEST(SimulatedChanger, ServesTwoDrivesAndNamesThemWhenAsked)
{
    SimulatedLibrary library(
        {.drives = {{.changer = ChangerDescription{.mailSlots = 0}}, {.inChangerOf = 0}},
         .cartridges = {{.barcode = "SIM001L8", .place = inSlot(0)}}});
    Node first(library.drive(0).changerNode);
    Node second(library.drive(1).changerNode);
    EXPECT_EQ(second.move(library.elementAddress(inSlot(0)), library.elementAddress(inDrive(1))),
              "good");
    EXPECT_EQ(library.drive(1).barcode, "SIM001L8");
    EXPECT_EQ(first.read(readElements), second.read(readElements));
    EXPECT_EQ(second.send("b80400000400000000ff0000"), "good");
    EXPECT_EQ(second.data.mid(8, 4).toHex(), "04000010") << "no identifiers unless asked";

    // Data transfer elements only, without volume tags, with the device identifiers: ASCII,
    // identified by vendor, then the product and the serial number.
    const QByteArray vendor = "IBM     ULTRIUM-HH8     ";
    EXPECT_EQ(second.read("b80400000400010000ff0000"),
              QByteArray::fromHex("0100 0002 0000006c  0400 0032 00000064")
                  + QByteArray::fromHex("0100 08 00 0000 000000 00 0000 02010022") + vendor
                  + "1013000001" + QByteArray::fromHex("0101 09 00 0000 000000 81 1000 02010022")
                  + vendor + "1013000002");

    library.restart();
    EXPECT_EQ(library.drive(1).barcode, "SIM001L8");
    EXPECT_FALSE(library.drive(1).changerNode.isEmpty());
}

TEST(SimulatedChanger, CannotTakeACartridgeFromAMountedDrive)
{
    REQUIRE_FUSE();
    SimulatedLibrary library;
    library.insert("SIM002L8", inDrive(1));
    library.mount(1);
    Node robot(library.drive(1).changerNode);
    const int drive = library.elementAddress(inDrive(1));
    const int slot = library.elementAddress(inSlot(0, 1));

    EXPECT_EQ(openError(library.drive(1).node), EBUSY);
    EXPECT_EQ(robot.move(drive, slot), "5/5302");
    library.unmount(1);
    EXPECT_EQ(openError(library.drive(1).node), 0);
    EXPECT_EQ(robot.move(drive, slot), "good");
}

TEST(SimulatedNode, IsOpenToOneClientAtATimeAndFreeAsSoonAsItCloses)
{
    SimulatedLibrary library;
    const QString node = library.drive().node;
    for (int round = 0; round < 300; ++round)
        ASSERT_EQ(openError(node), 0);

    library.setAccessDenied(0, true);
    EXPECT_EQ(openError(node), EACCES);
    library.clearFaults();
    const Node holder(node);
    EXPECT_EQ(openError(node), EBUSY);
}

TEST(SimulatedNode, SpoilsOnlyTheCommandsThatAFaultNames)
{
    SimulatedLibrary library;
    Node node(library.drive().node);
    library.inject(CommandFault{
        .opcode = Opcode::LoadUnload, .sense = Sense{3, 0x1100}, .count = 2, .skip = 1});
    library.inject(CommandFault{.device = drive(1), .status = 8});
    EXPECT_EQ(node.send(testUnitReady), "good");
    EXPECT_EQ(node.send(load), "good");
    EXPECT_EQ(node.send(unload), "3/1100");
    EXPECT_EQ(node.send(unload), "3/1100");
    EXPECT_TRUE(library.drive().loaded);
    EXPECT_EQ(node.send(unload), "good");
    EXPECT_EQ(library.commands(Opcode::LoadUnload).size(), 4);

    library.inject(CommandFault{.truncateTo = 5});
    EXPECT_EQ(node.read(inquiry).size(), 5);
    library.inject(CommandFault{.sense = Sense{4, 0x4400}, .descriptorSense = true});
    node.send(inquiry);
    EXPECT_THAT(std::span(node.reply.sense).first(4), ElementsAre(0x72, 4, 0x44, 0));
}

TEST(SimulatedNode, EndsAMoveInFlightWhenItIsUnplugged)
{
    SimulatedLibrary library;
    library.inject(CommandFault{.device = changer(1), .delay = untilCleared});
    Node robot(library.drive(1).changerNode);
    auto outcome = std::async(std::launch::async, [&] {
        return robot.move(library.elementAddress(inSlot(0, 1)), library.elementAddress(inDrive(1)));
    });
    EXPECT_TRUE(waitUntil([&] { return !library.commands(Opcode::MoveMedium).empty(); }));

    library.unplugDrive(1);
    EXPECT_EQ(outcome.get(), std::strerror(ENODEV));
    EXPECT_EQ(library.cartridge("SIM002L8").place, inSlot(0, 1));
}

TEST(SimulatedSysfs, FollowsWhatIsPluggedIn)
{
    SimulatedLibrary library(
        {.drives = {{}, {.changer = ChangerDescription{}}}, .enclosures = {{}}});
    const std::string sys = library.root().toStdString() + "/sys/";
    const auto text = [&](const std::string& path) {
        return readFile(sys + path).value_or("none");
    };
    const auto names = [&](const std::string& path) { return listDirectory(sys + path).value(); };

    EXPECT_EQ(text("bus/pci/devices/0000:01:00.0/class"), "0x010700\n");
    EXPECT_EQ(text("bus/pci/devices/0000:01:00.0/driver/module/initstate"), "live\n");
    EXPECT_THAT(resolvedPath(sys + "class/sas_host/host1/device").value(),
                testing::EndsWith("0000:01:00.0/host1"));
    EXPECT_EQ(text("class/scsi_generic/sg3/device/type"), "8\n");
    EXPECT_THAT(readLink(sys + "class/scsi_generic/sg3/device").value(),
                testing::EndsWith("/1:0:1:1"));
    EXPECT_EQ(text("bus/thunderbolt/devices/0-1/vendor_name"), "Fenmark\n");
    const std::string address = text("class/scsi_generic/sg2/device/sas_address");

    library.unplugEnclosure();
    library.unplugDrive(0);
    library.unplugDrive(1);
    EXPECT_THAT(names("bus/thunderbolt/devices"), ElementsAre());
    EXPECT_THAT(names("class/scsi_generic"), ElementsAre("sg0"));
    EXPECT_THAT(names("bus/scsi/devices"), ElementsAre("0:0:0:0", "host1"));

    library.plugDrive(1);
    EXPECT_EQ(text("class/scsi_generic/sg1/device/sas_address"), address);
    EXPECT_EQ(text("class/scsi_generic/sg1/device/vpd_pg80").substr(4), "1013000002");
}

} // namespace
} // namespace orvane::test
