// Formatting, mounting, unmounting and repairing, against the simulator's tools.

#include "platform/FileDescriptor.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/ltfs/LTFSErrors.h"
#include "tapekit/scsi/ClarivoKeys.h"
#include "tests/drives/Tapes.h"

namespace orvane::test {
namespace {

using Code = DriveErrorCode;

class TapeLife : public testing::Test {
    void SetUp() override { REQUIRE_FUSE(); }
};

TEST_F(TapeLife, ABlankCartridgeKeepsItsDataThroughAWholeCycle)
{
    DriveRig rig(blankTape());
    const auto drive = rig.drive();
    ASSERT_EQ(drive->state(), State::Unformatted);
    StateSpy states(drive);

    ASSERT_TRUE(succeeded(rig.format(drive, "Day 1", "SIM001")));
    EXPECT_TRUE(rig.library.attribute(kTape, 0x0800)->startsWith("Varne"));
    ASSERT_TRUE(succeeded(rig.mount(drive, {{kQVTLTOLTFSArgumentVolumeNameKey, "Day, 1"},
                                            {kQVTLTOLTFSArgumentVolumeIconPathKey, ""},
                                            {kQVTLTOLTFSArgumentDaemonTimeoutKey, 600}})));
    EXPECT_THAT(states.take(), ElementsAre(State::Formatting, State::Mounting, State::Mounted,
                                           State::Indexing, State::Cataloging, State::Mounted));
    EXPECT_EQ(drive->volumeName(), "Day, 1");
    EXPECT_TRUE(drive->containsEmptyTape());
    EXPECT_FALSE(itemExists(catalogOf(drive)));

    const std::string mountPath = drive->mountPath();
    const std::string clip = randomBytes(300'000);
    writeFile(mountPath + "/Reel/clip.mov", clip);
    ASSERT_TRUE(
        succeeded(offMain([&] { return rig.manager.synchronousIndexAndCatalogDrive(drive); })));
    EXPECT_EQ(drive->usedSizeInBytes(), clip.size());
    EXPECT_EQ(readFile(catalogOf(drive) + "/Reel/clip.mov"), "");
    states.take();

    ASSERT_TRUE(succeeded(offMain([&] { return rig.manager.synchronousUnmountDrive(drive); })));
    EXPECT_FALSE(itemExists(mountPath));
    ASSERT_TRUE(succeeded(offMain([&] { return rig.manager.synchronousUnloadDrive(drive); })));
    EXPECT_THAT(states.take(), ElementsAre(State::Unmounting, State::NotMounted, State::Unloading,
                                           State::NotLoaded));

    ASSERT_TRUE(succeeded(rig.load(drive)));
    rig.mountedDrive();
    EXPECT_EQ(drive->name(), "Day 1");
    EXPECT_EQ(drive->indexCounter(), 2u);
    EXPECT_EQ(readFile(mountPath + "/Reel/clip.mov"), clip);

    EXPECT_TRUE(offMain([&] { return rig.manager.ejectDrivesAndRemoveMountsDirectory(); }));
    EXPECT_TRUE(waitUntil([&] { return rig.library.runningTools() == 0; }));
    EXPECT_TRUE(isDirectory(QVTLTODriveManager::mountsPath()));
}

} // namespace
} // namespace orvane::test
