#include "tapekit/checks/LTOHardwareCheck.h"
#include "tapekit/drives/QVTLTODriveManager.h"
#include "tests/kernel/GuestTest.h"

namespace orvane::test {
namespace {

using ChecksInGuest = GuestTest;

TEST_F(ChecksInGuest, FindTheDriveUsableAndCurrent)
{
    const auto facts = SystemFacts::ofThisComputer();
    EXPECT_FALSE(facts->hasHiddenDrive());
    EXPECT_TRUE(facts->adapters().empty()) << "a virtual SCSI host is no SAS adapter";

    QVTLTODriveManager manager;
    manager.startMonitoring();
    HardwareResult result;
    LTOHardwareCheck(true, manager, LTOFirmwareCheck({}), facts)
        .performHardwareCheck({}, [&](const HardwareResult& report) { result = report; });
    waitForBackgroundWork();

    EXPECT_FALSE(result.error);
    EXPECT_FALSE(result.remedy);
    ASSERT_EQ(result.hardware.size(), 1U);
    EXPECT_EQ(result.hardware[0].scsiVendor, Vendor::ibm);
    EXPECT_EQ(result.hardware[0].ltoGeneration, 8);
    EXPECT_EQ(result.hardware[0].productRevision, "Q385");
}

} // namespace
} // namespace orvane::test
