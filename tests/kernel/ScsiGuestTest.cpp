#include "platform/Devices.h"
#include "tapekit/drives/LibraryElements.h"
#include "tapekit/scsi/ChangerCommands.h"
#include "tapekit/scsi/DriveCommands.h"
#include "tapekit/scsi/LogSenseCommand.h"
#include "tapekit/scsi/ReadAttributeCommand.h"
#include "tapekit/scsi/SCSIErrors.h"
#include "tapekit/scsi/WriteAttributeCommands.h"
#include "tests/kernel/GuestTest.h"
#include "tests/scsi/Reports.h"

#include <QProcess>
#include <QRegularExpression>

#include <fstream>

#include <unistd.h>

namespace orvane::test {
namespace {

using testing::HasSubstr;
using Type = SCSILibraryElementType;

constexpr int kDriveAddress = 1;
constexpr int kFirstSlot = 1024;

const QString kDriveUID = QByteArray("RIG0000001").toHex();
const QString kRobotUID = kDriveUID + "_LUN1";

class Kernel : public GuestTest {
protected:
    static QString node(ScsiDeviceType type)
    {
        const auto devices = scsiDevices();
        const auto device = std::ranges::find(devices, type, &ScsiDevice::type);
        return device == devices.end() ? QString() : device->node;
    }

    /// With the attention conditions of the start cleared.
    static std::unique_ptr<ScsiTransport> open(ScsiDeviceType type)
    {
        auto device = ScsiTransport::open(node(type)).value();
        for (int i = 0; i < 3; ++i)
            SCSILibSendTestUnitReadyCommand(*device);
        return device;
    }

    /// Each element's tag, or "-" for an empty one, in mtx's order. The types are read one by one
    /// because tgt, asked for all at once, writes their pages over each other.
    static QStringList ourInventory()
    {
        const auto changer = open(ScsiDeviceType::MediumChanger);
        QStringList tags;
        for (const Type type : {Type::DataTransfer, Type::Storage, Type::ImportExport}) {
            const auto elements = SendReadElementStatusCommand(*changer, true, type);
            EXPECT_TRUE(succeeded(elements));
            for (const auto& element : elements.value_or(SCSILibraryElementList()))
                tags << element.value(kSCSILibraryElementVolumeTag, "-").toString().trimmed();
        }
        return tags;
    }

    static QStringList mtxInventory()
    {
        QProcess mtx;
        mtx.start("mtx", {"-f", node(ScsiDeviceType::MediumChanger), "status"});
        EXPECT_TRUE(mtx.waitForFinished(-1));
        static const QRegularExpression element(
            R"(Element .*?:(?:Empty|Full.*VolumeTag ?= ?(\w+)))");
        QStringList tags;
        for (const auto& match :
             element.globalMatch(QString::fromUtf8(mtx.readAllStandardOutput())))
            tags << (match.hasCaptured(1) ? match.captured(1) : "-");
        return tags;
    }

    static void expectInventory(const QStringList& tags)
    {
        EXPECT_EQ(ourInventory(), tags);
        EXPECT_EQ(mtxInventory(), tags);
    }

    static Result<void> move(int source, int destination)
    {
        Reports reports;
        SCSILibDeviceController controller(reports.receiver());
        reports.next(kRobotUID, SCSIDeviceState::Unloaded);
        const Answer moved;
        controller.moveLibraryElement(kRobotUID, source, destination, moved);
        return moved.get();
    }
};

TEST_F(Kernel, FindsTheDriveAndPairsItsChanger)
{
    const auto devices = scsiDevices();
    ASSERT_EQ(devices.size(), 2U);
    EXPECT_EQ(devices[0].type, ScsiDeviceType::TapeDrive);
    EXPECT_EQ((QStringList{devices[0].vendor, devices[0].model, devices[0].revision,
                           devices[0].serialNumber}),
              (QStringList{"IBM", "ULTRIUM-HH8", "Q385", "RIG0000001"}));
    EXPECT_EQ(devices[0].identifier, kDriveUID);
    EXPECT_EQ(devices[1].type, ScsiDeviceType::MediumChanger);
    EXPECT_EQ(devices[1].identifier, kDriveUID);
}

TEST_F(Kernel, MovesACartridgeInAndBackAsMtxSeesIt)
{
    const QStringList atRest{"-", "RIG001L8", "RIG002L8", "-", "-", "-"};
    expectInventory(atRest);

    ASSERT_TRUE(succeeded(move(kFirstSlot + 1, kDriveAddress)));
    expectInventory({"RIG002L8", "RIG001L8", "-", "-", "-", "-"});
    {
        const auto drive = open(ScsiDeviceType::TapeDrive);
        EXPECT_EQ(SCSILibSendTestUnitReadyCommand(*drive),
                  (DeviceReport{.testUnitReadyStatus = 0U}));
        EXPECT_TRUE(succeeded(SCSILibSendLoadUnloadCommand(*drive, true)));
    }

    ASSERT_TRUE(succeeded(move(kDriveAddress, kFirstSlot + 1)));
    expectInventory(atRest);
}

/// tgt gives the drive's vendor and product, but only two characters of its serial number. The
/// library's only drive is ours all the same.
TEST_F(Kernel, TheChangerIdentifiesItsDriveWhenAsked)
{
    const auto elements = SendReadElementStatusCommand(*open(ScsiDeviceType::MediumChanger), true,
                                                       Type::DataTransfer, true);
    ASSERT_TRUE(succeeded(elements));
    ASSERT_EQ(elements->size(), 1);
    const SCSILibraryElement& drive = elements->front();
    EXPECT_EQ(drive[kSCSILibraryElementDeviceIdentifierCodeSet], 2);
    EXPECT_EQ(drive[kSCSILibraryElementDeviceIdentifierType], 1);
    EXPECT_TRUE(drive[kSCSILibraryElementDeviceIdentifier].toByteArray().startsWith(
        "IBM     ULTRIUM-HH8     RI"));
    const auto ours = driveLibraryElementFromArray(*elements, {"RIG0000001"});
    ASSERT_TRUE(ours);
    EXPECT_EQ(ours->value(kSCSILibraryElementAddress), kDriveAddress);
}

TEST_F(Kernel, RefusedCommandsGiveTheirErrors)
{
    EXPECT_EQ(move(kFirstSlot + 2, kDriveAddress).error().description,
              "Medium source element empty 7 7");
    EXPECT_EQ(move(kFirstSlot, kFirstSlot + 1).error().description,
              "Medium destination element full 7 7");

    const auto drive = open(ScsiDeviceType::TapeDrive);
    const QVariantMap refusal{{kSCSIDeviceInfoKeySenseError, "INVALID COMMAND OPERATION CODE"}};
    EXPECT_EQ(SCSILibSendTestUnitReadyCommand(*drive).testUnitReadySenseError,
              "MEDIUM NOT PRESENT");
    EXPECT_EQ(SCSILibSendReadLogSenseCommand(*drive, kLogPageDeviceStatistics), refusal);
    EXPECT_EQ(SCSILibSendReadAttributesCommand(*drive), refusal);
    EXPECT_EQ(SCSILibSendWriteAttributeCommand(*drive, 0x0803, "Name").error().description,
              "INVALID COMMAND OPERATION CODE 7 7");
}

TEST_F(Kernel, AccessIsExclusiveAndNeedsPermission)
{
    const QString drive = node(ScsiDeviceType::TapeDrive);
    {
        const auto first = open(ScsiDeviceType::TapeDrive);
        EXPECT_TRUE(ScsiTransport::open(drive).error().isPosix(EBUSY));
    }

    constexpr uid_t nobody = 65534;
    ASSERT_EQ(seteuid(nobody), 0);
    const auto denied = ScsiTransport::open(drive);
    ASSERT_EQ(seteuid(0), 0);
    ASSERT_FALSE(denied);
    EXPECT_THAT(denied.error().description.toStdString(),
                AllOf(HasSubstr(drive.toStdString()), HasSubstr("\"tape\"")));
}

TEST_F(Kernel, ADeviceThatLeavesAndReturnsIsFollowed)
{
    Reports reports;
    SCSILibDeviceController controller(reports.receiver());
    EXPECT_EQ(reports.next(kDriveUID, SCSIDeviceState::Unloaded).lun, 0);
    ASSERT_TRUE(waitUntil([&] { return controller.deviceWithSCSIUID(kRobotUID).has_value(); }));

    std::ofstream("/sys/class/scsi_device/0:0:0:1/device/delete") << "1";
    EXPECT_TRUE(waitUntil([&] { return !controller.deviceWithSCSIUID(kRobotUID); }));
    EXPECT_TRUE(controller.deviceWithSCSIUID(kDriveUID));

    std::ofstream("/sys/class/scsi_host/host0/scan") << "0 0 1";
    EXPECT_EQ(reports.next(kRobotUID, SCSIDeviceState::Unloaded).lun, 1);
}

} // namespace
} // namespace orvane::test
