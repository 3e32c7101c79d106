#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/engine/TransferFixture.h"

#include <QRegularExpression>

#include <fmt/format.h>

namespace orvane::test {
namespace {

using testing::IsEmpty;

/// Three tapes, each with room for three clips.
class Spanning : public TransferFixture {
protected:
    static constexpr qint64 kClipSize = 4 << 20;
    const QStringList tapes{kTape, "SIM002L8", "SIM003L8"};

    void startWithClips(int count)
    {
        for (int number = 0; number < count; ++number)
            addFile(fmt::format("clip{}.mov", number), randomBytes(kClipSize, number));
        const qint64 capacity = kClipSize * 4 - 1;
        start({.drives = {{}},
               .cartridges = {{.barcode = tapes[0],
                               .place = sim::inDrive(),
                               .volumeName = "One",
                               .capacity = capacity},
                              {.barcode = tapes[1], .volumeName = "Two", .capacity = capacity},
                              {.barcode = tapes[2], .volumeName = "Three", .capacity = capacity}}});
    }

    void addFile(const std::string& name, const std::string& content)
    {
        source.write("Shoot/" + name, content);
        expected["50%25/Shoot/" + name] = content;
    }

    WatchedTransfer& queueFirstPart()
    {
        return rig().queueSpanningArchive({source / "Shoot"}, "50%");
    }

    WatchedTransfer& runFirstPart()
    {
        auto& part = queueFirstPart();
        rig().answer(rig().takeWarning(), kFirstButtonReturnCode, "Feature");
        return rig().finish(part);
    }

    WatchedTransfer& runNextPart(const WatchedTransfer& previous, const QString& tape)
    {
        rig().changeTape(tape);
        return rig().finish(rig().queueNextPart(previous));
    }

    /// Whether the tapes together hold each expected file exactly once.
    testing::AssertionResult everyFileIsOnOneTape()
    {
        Files missing = expected;
        for (const auto& tape : tapes) {
            for (const auto& [path, content] : library().storedFiles(tape)) {
                const auto wanted = missing.extract(path);
                if (!wanted || wanted.mapped() != content)
                    return testing::AssertionFailure()
                           << path << " is wrong on " << tape.toStdString();
            }
        }
        if (!missing.empty())
            return testing::AssertionFailure() << missing.begin()->first << " is on no tape";
        return testing::AssertionSuccess();
    }

    bool isActivityLockedAtLast() const
    {
        QCoreApplication::processEvents();
        return activity.received().back().lock.value_or(false);
    }

    Files expected;
    const NotificationSpy<ActivityStatusChange> activity{QVLNotificationModelActivityStatusChanged};
};

TEST_F(Spanning, FillsThreeTapesThoughTheFirstEndsEarly)
{
    addFile("empty at the end/zero.txt", "");
    startWithClips(7);
    library().failAfterWriting(kTape, kClipSize * 5 / 2, sim::Effect::NoSpace);

    const auto& first = runFirstPart();
    EXPECT_EQ(first.state, State::Warnings);
    EXPECT_TRUE(isActivityLockedAtLast());
    const auto& second = runNextPart(first, tapes[1]);
    EXPECT_EQ(second.state, State::Success);
    const auto& third = runNextPart(second, tapes[2]);

    EXPECT_EQ(third.state, State::Success) << third.log.toStdString();
    EXPECT_EQ(third.spanningSource, nullptr);
    EXPECT_FALSE(isActivityLockedAtLast());
    EXPECT_EQ(rig().warningCount(), 0);
    EXPECT_TRUE(everyFileIsOnOneTape());
    EXPECT_TRUE(third.log.contains(QRegularExpression("Previous Parts: +1 - One.*\n +2 - Two")));
    EXPECT_EQ(listDirectory(joinPath(QVLCatalogManager::catalogsRootPath(), "Feature"))->size(), 3);
}

TEST_F(Spanning, APartThatNothingReachedNamesItsOwnTape)
{
    startWithClips(4);
    const auto& first = runFirstPart();
    rig().changeTape(tapes[1]);
    library().setIndexFails(tapes[1], true);

    auto& second = rig().queueNextPart(first);
    rig().answer(rig().takeWarning(), kFirstButtonReturnCode);

    EXPECT_EQ(rig().finish(second).state, State::Failed);
    EXPECT_EQ(second.itemsArchived(), 0);
    const QString log = second.log;
    EXPECT_TRUE(log.contains(QRegularExpression("Tape Name: +Two\n"))) << log.toStdString();
}

TEST_F(Spanning, OffersTheNextTapeWhenOneFillsSoonerThanPlanned)
{
    startWithClips(3);
    library().failAfterWriting(kTape, kClipSize * 3 / 2, sim::Effect::NoSpace);

    auto& first = queueFirstPart();
    const auto question = rig().takeWarning();
    EXPECT_EQ(question.error.description, "The tape is full");
    rig().answer(question, kFirstButtonReturnCode, "Feature");
    EXPECT_EQ(rig().finish(first).state, State::Warnings);
    EXPECT_TRUE(isActivityLockedAtLast());
    const auto& second = runNextPart(first, tapes[1]);

    EXPECT_EQ(second.state, State::Success) << second.log.toStdString();
    EXPECT_EQ(second.spanningSource, nullptr);
    EXPECT_TRUE(everyFileIsOnOneTape());
}

TEST_F(Spanning, ATapeThatFillsSoonerThanPlannedFailsWhenTheOfferIsDeclined)
{
    startWithClips(3);
    library().failAfterWriting(kTape, kClipSize * 3 / 2, sim::Effect::NoSpace);

    auto& first = queueFirstPart();
    rig().answer(rig().takeWarning(), kSecondButtonReturnCode);

    EXPECT_EQ(rig().finish(first).state, State::Failed);
    EXPECT_EQ(first.detail, "The tape is full. Items of this archive on it: 1.");
    EXPECT_EQ(first.spanningSource, nullptr);
}

TEST_F(Spanning, EndsWithWarningsWhenAnItemFailedOnAnEarlierTape)
{
    startWithClips(4);
    ASSERT_EQ(::mkfifo((source / "Shoot/a pipe").c_str(), 0600), 0);

    const auto& first = runFirstPart();
    EXPECT_EQ(first.detail, "1 of 4 items failed");
    const auto& last = runNextPart(first, tapes[1]);

    EXPECT_EQ(last.state, State::Warnings);
    EXPECT_EQ(last.detail, "Items that failed on earlier tapes: 1");
    EXPECT_EQ(last.spanningSource, nullptr);
    EXPECT_TRUE(everyFileIsOnOneTape());
}

TEST_F(Spanning, TheLastPartListsAsOnNoTapeWhatFailedOnEveryTape)
{
    startWithClips(4);
    ASSERT_EQ(::mkfifo((source / "Shoot/a pipe").c_str(), 0600), 0);
    const auto& first = runFirstPart();
    library().failPath(tapes[1], "50%25/Shoot/clip3.mov", sim::Operation::Close);

    const auto& last = runNextPart(first, tapes[1]);

    EXPECT_EQ(last.state, State::Failed);
    EXPECT_EQ(last.detail, "Items that failed on earlier tapes: 1; No item arrived; 1 failed");
    EXPECT_THAT(last.pathsIn("Items on no tape"),
                testing::ElementsAre("Shoot/clip3.mov", "Shoot/a pipe"));
}

TEST_F(Spanning, ALaterPartThatFailsAloneBlamesNoEarlierTape)
{
    startWithClips(4);
    const auto& first = runFirstPart();
    library().failPath(tapes[1], "50%25/Shoot/clip3.mov", sim::Operation::Close);

    const auto& last = runNextPart(first, tapes[1]);

    EXPECT_EQ(last.state, State::Failed);
    EXPECT_EQ(last.detail, "No item arrived; 1 failed");
}

TEST_F(Spanning, AsksForAnotherTapeWhenNothingFitsOnALaterOne)
{
    source.write("Shoot/huge.mov", std::string(kClipSize * 5, 'x'));
    startWithClips(1);

    const auto& second = runNextPart(runFirstPart(), tapes[1]);

    EXPECT_EQ(second.state, State::CancelledWithReason);
    EXPECT_EQ(second.detail, "Source does not fit.");
    EXPECT_NE(second.spanningSource, nullptr);
    EXPECT_FALSE(library().drive().loaded);
}

TEST_F(Spanning, TheQuestionCanBeDeclinedCancelledOrDropped)
{
    startWithClips(4);

    auto& declined = queueFirstPart();
    rig().answer(rig().takeWarning(), kSecondButtonReturnCode);
    EXPECT_EQ(rig().finish(declined).state, State::CancelledByUser);

    auto& dropped = queueFirstPart();
    rig().takeWarning();
    EXPECT_EQ(rig().finish(dropped).state, State::CancelledByUser);

    auto& cancelled = queueFirstPart();
    const auto question = rig().takeWarning();
    cancelled.controller->cancel();
    EXPECT_EQ(rig().finish(cancelled).state, State::Cancelled);
    rig().answer(question, kFirstButtonReturnCode);

    EXPECT_FALSE(isActivityLockedAtLast());
    EXPECT_EQ(library().cartridge(kTape).bytesWritten, 0);
}

TEST_F(Spanning, FailsWhenTheTapeIsUnmountedDuringTheQuestion)
{
    startWithClips(4);
    const std::string mountPoint = rig().drive()->mountPath();
    auto& part = queueFirstPart();
    const auto question = rig().takeWarning();
    ASSERT_TRUE(succeeded(rig().unmount()));
    ASSERT_TRUE(createDirectories(mountPoint));

    rig().answer(question, kFirstButtonReturnCode);

    EXPECT_EQ(rig().finish(part).state, State::Failed);
    EXPECT_EQ(part.spanningSource, nullptr);
    EXPECT_THAT(listDirectory(mountPoint).value_or(Paths{}), IsEmpty());
}

} // namespace
} // namespace orvane::test
