#include "platform/DeviceWatcher.h"
#include "platform/ScsiTransport.h"
#include "tapekit/scsi/SCSILib.h"
#include "tests/support/Testing.h"

#include <filesystem>

#include <unistd.h>

namespace orvane::test {
namespace {

/// A system root made by hand, for the kinds of adapter that the simulator does not have.
class Devices : public testing::Test {
protected:
    Devices() { qputenv("ORVANE_SYSROOT", root.path().c_str()); }

    void add(const std::string& name, const std::string& path, int type,
             const std::string& serial = {})
    {
        const std::string folder = "sys/devices/" + path;
        root.write(folder + "/type", std::to_string(type) + "\n");
        root.write(folder + "/vendor", "IBM     \n");
        root.write(folder + "/vpd_pg80", std::string("\1\x80\0\x10", 4) + serial);
        std::filesystem::create_directories(root / ("sys/class/scsi_generic/" + name));
        std::filesystem::create_directory_symlink(
            root / folder, root / ("sys/class/scsi_generic/" + name + "/device"));
        root.write("dev/" + name);
    }

    TemporaryFolder root;
};

TEST_F(Devices, AreIdentifiedByPortElseSerialAndChangersByTheirDrive)
{
    root.write("sys/devices/host1/end_device-1:0/sas_device/end_device-1:0/sas_address",
               "0x5000E111C0FFEE01\n");
    root.write("sys/devices/host2/rport-2:0-0/fc_remote_ports/rport-2:0-0/port_name",
               "0x2001000e11aa0001\n");
    add("sg0", "host0/0:0:0:0", 0, "USBSTICK");
    add("sg1", "host1/end_device-1:0/target1:0:0/1:0:0:1", 8, "ROBOT");
    add("sg2", "host1/end_device-1:0/target1:0:0/1:0:0:0", 1, "A");
    add("sg3", "host1/end_device-1:0/target1:0:0/1:0:0:2", 1, "B");
    add("sg4", "host2/rport-2:0-0/target2:0:0/2:0:0:0", 1, "C");
    add("sg5", "host3/3:0:0:0", 1, "   D1");
    add("sg6", "host3/3:0:1:0", 8, "ALONE");

    QStringList found;
    for (const ScsiDevice& device : scsiDevices()) {
        found << device.node.section('/', -1) + ' ' + device.identifier;
        EXPECT_EQ(device.vendor, "IBM");
    }
    EXPECT_EQ(found, (QStringList{"sg2 5000e111c0ffee01", "sg1 5000e111c0ffee01",
                                  "sg3 5000e111c0ffee010002", "sg4 2001000e11aa0001", "sg5 4431",
                                  "sg6 "}));
}

TEST_F(Devices, AreWatchedFromAnEmptyRootAndRememberedOnRemoval)
{
    DeviceWatcher watcher;
    QStringList events;
    QObject::connect(&watcher, &DeviceWatcher::scsiDeviceAdded,
                     [&](const auto& d) { events << '+' + d.serialNumber; });
    QObject::connect(&watcher, &DeviceWatcher::scsiDeviceRemoved,
                     [&](const auto& d) { events << '-' + d.serialNumber; });
    QObject::connect(&watcher, &DeviceWatcher::enclosureAdded,
                     [&](const auto& e) { events << '+' + e.vendorName; });
    QObject::connect(&watcher, &DeviceWatcher::enclosureRemoved,
                     [&](const auto& e) { events << '-' + e.vendorName; });
    ASSERT_TRUE(succeeded(watcher.start()));

    root.write("sys/bus/thunderbolt/devices/domain0/security", "user\n");
    root.write("sys/bus/thunderbolt/devices/0-1/vendor_name", "Fenmark\n");
    add("sg0", "host0/0:0:0:0", 1, "A");
    ASSERT_TRUE(waitUntil([&] { return events.size() == 2; }));
    std::filesystem::remove_all(root / "sys");
    std::filesystem::remove(root / "dev/sg0");
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, (QStringList{"+Fenmark", "+A", "-Fenmark", "-A"}));
}

TEST_F(Devices, ThatCannotBeWatchedEndTheProgramAsAFailure)
{
    using std::filesystem::perms;
    std::filesystem::create_directory(root / "dev");
    std::filesystem::permissions(root.path(), perms::all);
    std::filesystem::permissions(root / "dev", perms::none);
    const auto startAsOrdinaryUser = [] {
        constexpr uid_t nobody = 65534;
        if (geteuid() != 0 || seteuid(nobody) == 0)
            SCSILib().initializeSCSI();
    };
    EXPECT_EXIT(startAsOrdinaryUser(), testing::ExitedWithCode(1),
                "Couldn't watch for SCSI devices");
    std::filesystem::permissions(root / "dev", perms::owner_all);
}

TEST(Transport, NeverTimesOutEarlyEnoughToResetABusyDrive)
{
    EXPECT_EQ(effectiveTimeout({.cdb = "\x4D", .timeout = 1s}), 60s);
    EXPECT_EQ(effectiveTimeout({.cdb = "\x1B", .timeout = 2min}), 3h);
    EXPECT_EQ(effectiveTimeout({.cdb = "\xA5", .timeout = 13min}), 13min);
}

} // namespace
} // namespace orvane::test
