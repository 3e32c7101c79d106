#include "app/base/AppNotifications.h"
#include "tests/tour/Tour.h"

namespace orvane::test {
namespace {

TEST(Tour, Preflight)
{
    REQUIRE_FUSE();
    const NotificationSpy continued(QVLNotificationPrerequisiteChecks);
    RunningApp app({.drives = {{.plugged = false}}});
    Clock::setRate(1);
    waitForText("Turn on LTO drive");
    find("recheckButton");
    EXPECT_TRUE(findAll("tabSegmentedControl").isEmpty());
    show(app.window(), "00-preflight-drive-off",
         "The checks at the start find that the drive is off");

    app.library.plugDrive();
    find("continueButton");
    show(app.window(), "00-preflight-passed", "It is turned on, and all three checks pass");

    find("tabSegmentedControl");
    EXPECT_EQ(continued.count(), 1U);
    waitFor("the device list",
            [&] { return !app.library.toolRuns(sim::Tool::DeviceList).empty(); });
}

} // namespace
} // namespace orvane::test
