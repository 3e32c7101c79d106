#include "platform/Files.h"
#include "tests/engine/TransferFixture.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

class Scheduling : public TransferFixture {
protected:
    void holdWrites(const QString& tape)
    {
        library().failAfterWriting(tape, 0, sim::Effect::Pause);
    }

    [[nodiscard]] bool isHeld(const QString& tape)
    {
        return waitUntil([&] { return library().faultFired(tape); });
    }

    [[nodiscard]] bool driveIsFreed()
    {
        return waitUntil([&] { return rig().drive()->driveTransferType() == 0; });
    }
};

TEST_F(Scheduling, TwoDrivesRunTogetherAndAnErrorOnOneSparesTheOther)
{
    const QString otherTape = "SIM002L8";
    start({.drives = {{}, {}},
           .cartridges = {{.barcode = kTape, .place = sim::inDrive(0), .volumeName = "One"},
                          {.barcode = otherTape, .place = sim::inDrive(1), .volumeName = "Two"}}});
    holdWrites(kTape);
    holdWrites(otherTape);
    const auto file = source.write("a.mov", "a");
    auto& failing = rig().queueArchive({file}, "", 0);
    auto& waiting = rig().queueArchive({file}, "Later", 0);
    auto& spared = rig().queueArchive({file}, "", 1);
    ASSERT_TRUE(isHeld(kTape) && isHeld(otherTape));

    const NotificationSpy errors(kQVLNotificationLTFSCommandError);
    library().printLine(0, "LTFS12016E No medium.");
    ASSERT_TRUE(waitUntil([&] { return errors.count() > 0; }));
    library().clearFaults();

    EXPECT_EQ(rig().finish(failing).state, State::FatalError);
    EXPECT_EQ(rig().finish(waiting).state, State::Success);
    EXPECT_EQ(rig().finish(spared).state, State::Success);
    EXPECT_EQ(library().storedFiles(otherTape), (Files{{"a.mov", "a"}}));
}

TEST_F(Scheduling, TransfersOnOneDriveRunInOrderAndEjectOnce)
{
    startWithTape();
    std::vector<bool> activity;
    QObject::connect(&rig().archives(), &QVLTransferArrayController::transferActivityChanged,
                     [&](bool isActive) { activity.push_back(isActive); });
    library().clearTrace();
    holdWrites(kTape);
    auto& first = rig().queueArchive({source.write("a.mov", "a")});
    ASSERT_TRUE(isHeld(kTape));
    auto& second = rig().queueArchive({source.write("b.mov", "b")});
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.controller->isQueued());
    EXPECT_EQ(rig().archives().unfinishedTransfersCount(), 2);
    library().clearFaults();

    EXPECT_EQ(rig().finish(first).state, State::Success);
    EXPECT_EQ(rig().drive()->driveTransferType(), 1);
    EXPECT_EQ(rig().finish(second).state, State::Success);

    EXPECT_THAT(activity, ElementsAre(true, false, true, false));
    EXPECT_EQ(library().commands(sim::Opcode::LoadUnload).size(), 1);
    EXPECT_EQ(library().storedFiles(kTape).size(), 2);
    EXPECT_TRUE(driveIsFreed());
}

TEST_F(Scheduling, ARetrieveKeepsTheTapeForTheNextOne)
{
    preferences::setEjectAfterRetrieve(preferences::kEjectUnmount);
    startWithTape({{"a.mov", "a"}, {"b.mov", "b"}});

    rig().queueRetrieve({"a.mov"}, destination.path());
    const auto& second = retrieve({"b.mov"});

    EXPECT_EQ(second.state, State::Success);
    EXPECT_THAT(*listDirectory(destination.path()), ElementsAre("a.mov", "b.mov"));
    EXPECT_FALSE(rig().drive()->isMounted());
    EXPECT_TRUE(library().drive().loaded);
}

TEST_F(Scheduling, RemovingAQueuedTransferGivesItsPlaceUp)
{
    startWithTape();
    auto& alone = rig().queueArchive({source.write("a.mov", "a")});
    rig().archives().removeTransferController(alone.controller.get());
    EXPECT_EQ(alone.state, State::Cancelled);
    EXPECT_TRUE(driveIsFreed());

    holdWrites(kTape);
    auto& running = rig().queueArchive({source.write("b.mov", "b")});
    auto& queued = rig().queueArchive({source.write("c.mov", "c")});
    ASSERT_TRUE(isHeld(kTape));
    rig().archives().removeTransferController(queued.controller.get());
    library().clearFaults();

    EXPECT_EQ(rig().finish(running).state, State::Success);
    EXPECT_FALSE(library().drive().loaded);
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"b.mov", "b"}}));
}

TEST_F(Scheduling, CancellingTheListCleansUpAfterTheRunningTransfer)
{
    startWithTape();
    holdWrites(kTape);
    auto& running = rig().queueArchive({source.write("a.mov", "a")});
    auto& named = rig().queueArchive({source.write("b.mov", "b")});
    auto& queued = rig().queueArchive({source.write("c.mov", "c")});
    ASSERT_TRUE(isHeld(kTape));

    rig().archives().cancelTransferWithPath(source / "b.mov");
    EXPECT_EQ(named.state, State::Cancelled);
    EXPECT_TRUE(queued.controller->isQueued());
    rig().archives().cancel();
    library().clearFaults();

    EXPECT_TRUE(rig().archives().transferControllers().empty());
    EXPECT_EQ(queued.state, State::Cancelled);
    EXPECT_EQ(rig().finish(running).state, State::Cancelled);
    EXPECT_FALSE(library().drive().loaded);
    EXPECT_TRUE(driveIsFreed());
}

} // namespace
} // namespace orvane::test
