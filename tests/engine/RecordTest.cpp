#include "engine/record/QVITransferInfo.h"
#include "engine/record/QVLDiskFolder.h"
#include "engine/record/QVLPeriodicFileSizeCalculator.h"
#include "engine/record/QVLRateLimiter.h"
#include "engine/record/QVLTransferAnalytic.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <unistd.h>

namespace orvane::test {
namespace {

using State = QVLTransferState;

/// The record of an archive onto a tape that only seems to be mounted.
class Record : public testing::Test {
protected:
    Record()
    {
        ContentSegments::createContentSegmentBinariesDirectory();
        drive->mountedWithVolumeName("Demo", tape.path(), DriveType::LTFS);
        const auto source = QVLDiskFolder::withPath(disk.path());
        const auto destination = std::make_shared<QVLDriveFolder>(drive);
        source->updateWithNextDestination(*destination, {});
        record.emplace(QVLTransferType::Archive, source, destination);
        record->updatePropertiesForTransferWillStart();
    }

    void saveSegments(const std::vector<std::size_t>& sizes)
    {
        std::uint64_t number = 0;
        for (const auto size : sizes) {
            for (std::size_t index = 0; index < size; ++index)
                record->appendFileInfo().size = number++;
            ASSERT_TRUE(succeeded(record->saveContentSegment()));
            record->resetContentSegment();
        }
    }

    static std::string segmentFile(std::size_t index)
    {
        const auto folder = ContentSegments::contentSegmentBinariesDirectory();
        return joinPath(folder, listDirectory(folder)->at(index));
    }

    const TemporaryFolder disk;
    const TemporaryFolder tape;
    const QVTLTODrivePtr drive = QVTLTODrive::create({.productID = "ULTRIUM-HH8"});
    std::optional<QVITransferInfo> record;
};

TEST_F(Record, KeepsChangesAcrossSegmentsAndTakesItsFilesAlong)
{
    saveSegments({2, 1, 2});
    EXPECT_EQ(linkStatus(segmentFile(0))->st_size, 2 * 3320);

    EXPECT_TRUE(record->modifyContent([](QVIFileInfoStruct& info, std::size_t, bool& stop) {
        stop = info.size == 2;
        info.size += 10;
    }));
    std::vector<std::uint64_t> sizes;
    EXPECT_FALSE(record->enumerateContent(
        [&](QVIFileInfoStruct& info, std::size_t, bool&) { sizes.push_back(info.size); }));

    EXPECT_THAT(sizes, testing::ElementsAre(10, 11, 12, 3, 4));
    record.reset();
    EXPECT_THAT(*listDirectory(ContentSegments::contentSegmentBinariesDirectory()),
                testing::IsEmpty());
}

TEST_F(Record, StaysFailedAfterAShortSegment)
{
    saveSegments({2});
    ASSERT_EQ(::truncate(segmentFile(0).c_str(), 3320), 0);

    EXPECT_TRUE(record->enumerateContent([](auto&&...) { FAIL(); }));
    record->completedWithTransferState(State::Success);

    EXPECT_EQ(record->transferState(), State::Failed);
}

TEST_F(Record, FailsWhenASegmentCannotBeRewritten)
{
    saveSegments({1});

    EXPECT_TRUE(record->modifyContent(
        [](auto&&...) { ContentSegments::tearDownContentSegmentBinariesDirectory(); }));

    EXPECT_EQ(record->transferState(), State::Failed);
}

TEST_F(Record, FailsWhenARewrittenSegmentCannotTakeTheOldOnesPlace)
{
    saveSegments({1});
    const std::string segment = segmentFile(0);
    const auto cleanUp = qScopeGuard([&] { EXPECT_TRUE(succeeded(removeRecursively(segment))); });

    testing::internal::CaptureStdout();
    EXPECT_TRUE(record->modifyContent([&](auto&&...) {
        ::unlink(segment.c_str());
        writeFile(joinPath(segment, "in the way"));
    }));

    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::StartsWith("Error: unable to rename " + parentPath(segment) + "/.temp_"));
    EXPECT_EQ(record->transferState(), State::Failed);
    EXPECT_THAT(*listDirectory(parentPath(segment)),
                testing::ElementsAre(lastPathComponent(segment)));
}

TEST_F(Record, FailsAnItemWhosePathDoesNotFitButKeepsItsName)
{
    QVTLTFSFileItem* item = &record->diskFolder().rootFileItem();
    item->setSelectionRoot(true);
    for (int depth = 0; depth < 5; ++depth)
        item = item->addChildWithStatus(std::string(250, 'd'), "", {.st_mode = S_IFDIR}, false);
    item = item->addChildWithStatus("deep.mov", "", {.st_mode = S_IFREG}, false);

    const auto& info = record->addFileItem(*item);

    EXPECT_EQ(info.status, fileStatusForErrno(ENAMETOOLONG));
    EXPECT_EQ(lastPathComponent(info.relativePath), "deep.mov");
    EXPECT_EQ(record->errorCount(), 1);
}

TEST_F(Record, RefusesAMountPointOnWhichNothingIsMounted)
{
    const auto root = record->openTapeRoot();

    ASSERT_FALSE(root);
    EXPECT_TRUE(invalidatesAction(root.error(), TransferAction::Copy));
}

TEST_F(Record, BelongsOnlyToTheMountPathsThatHoldOneOfItsRoots)
{
    const std::pair<std::string, bool> cases[] = {
        {tape.path(), true},
        {tape.path() + '/', true},
        {parentPath(disk.path()), true},
        {disk.path(), true},
        {tape.path() + "0", false},
        {tape.path().substr(0, tape.path().size() - 1), false},
        {tape.path() + "/Deeper", false},
        {"", false},
    };
    ASSERT_TRUE(isAtOrBelow(record->destinationRootPath(), tape.path()));
    for (const auto& [path, holds] : cases)
        EXPECT_EQ(record->hasRootAtOrBelow(path), holds) << path;
}

TEST_F(Record, ClampsWhatWouldWrapOrOverflow)
{
    Clock::setRate(0);
    record->incrementItemCountAndBytesCopied(1);
    record->startTrackingProgressWithTotalUnitCount(1'000'000'000'000);
    record->updateCopyProgressWithChunkSize(0);
    Clock::advance(20s);
    record->updateCopyProgressWithChunkSize(0);
    record->incrementCompletedUnitCount(1);

    EXPECT_EQ(record->itemsRemaining(), 0);
    EXPECT_EQ(record->connectInfoNode()->values().secondsRemaining, INT32_MAX);
}

TEST_F(Record, DecidesWhatBecomesOfTheTape)
{
    const struct {
        const char* setting;
        bool moreAreQueued;
        bool spans;
        bool unmounts;
        bool unloads;
    } cases[] = {
        {"eject", false, false, true, true},  {"unmount", false, false, true, false},
        {"none", false, false, false, false}, {"eject", true, false, false, false},
        {"none", true, true, true, true},
    };
    record->transferSize().settlePart(0, true);
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        preferences::setEjectAfterArchive(each.setting);
        record->setMoreTransfersAreQueued(each.moreAreQueued);
        record->setSpanning(each.spans);
        EXPECT_EQ(record->shouldUnmountAfterTransfer(), each.unmounts);
        EXPECT_EQ(record->shouldUnloadAfterTransfer(), each.unloads);
    }
}

TEST(TransferErrors, AStatusKeepsItsErrorsText)
{
    const std::pair<Error, const char*> cases[] = {
        {Error::posix(EEXIST), "File exists"},
        {{.domain = kGeneralErrorDomain, .code = 1001}, "Could not write data"},
        {transferErrorWithQVLErrorCode(QVLErrorCode::ChecksumMismatch, {}, {}),
         "Checksum comparison failed"},
        {programError(QVLErrorCode{20018}, ""), "Incorrect driver installed."},
        {programError(QVLErrorCode{20001}, ""), "Unknown QVLErrorCode"},
    };
    for (const auto& [error, text] : cases) {
        EXPECT_NE(fileStatusFor(error), FileStatus::Duplicate);
        EXPECT_EQ(QVLStringFromFileStatus(fileStatusFor(error)), text);
    }
}

TEST(TransferErrors, OnlyALostSourceOrTapeVoidsTheAction)
{
    using enum ErrorOrigin;
    const Error unreadable{.domain = kGeneralErrorDomain, .code = 1000};
    const std::tuple<Error, ErrorOrigin, bool> cases[] = {
        {Error::posix(EROFS), Tape, true},
        {Error::posix(EROFS), Disk, false},
        {Error::posix(ENOTCONN), Tape, true},
        {Error::posix(ENOSPC), Tape, false},
        {unreadable, Disk, true},
        {unreadable, Tape, false},
    };
    for (const auto& [error, side, voids] : cases) {
        const Error transferError = transferErrorWithError(error, side, TransferAction::Copy);
        EXPECT_EQ(invalidatesAction(transferError, TransferAction::Verify), voids) << error.code;
        EXPECT_FALSE(invalidatesAction(transferError, TransferAction::None));
    }
}

TEST(TransferSize, ShowsAHundredPercentOnlyForEveryByte)
{
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{0, 1},     {155, 1},   {160, 2},
                                                             {5050, 51}, {9999, 99}, {10'000, 100}};
    for (const auto& [done, percentage] : cases) {
        QVLTransferSize size;
        size.setBytesOnSource(10'000);
        size.initializeNextPart({}, "", "");
        size.incrementItemCountWithBytesCopied(done);
        EXPECT_EQ(size.completedProgressPercentageInTransfer(), percentage) << done;
        EXPECT_EQ(size.spanningInfos().size(), done > 0);
    }
    EXPECT_EQ(QVLTransferSize().completedProgressPercentageInTransfer(), kUnknownSize);
}

TEST(TransferProgress, AveragesTheLastTenIntervalsOverBothTracks)
{
    Clock::setRate(0);
    QVLTransferProgress progress;
    progress.startTrackingProgressWithTotalUnitCount(40'000, true);
    progress.updateCopyProgressWithChunkSize(20'000);
    EXPECT_FALSE(progress.isCalculatingProgress());

    for (int interval = 0; interval <= 10; ++interval) {
        Clock::advance(20s);
        progress.updateCopyProgressWithChunkSize(interval == 0 ? 0 : 2000);
    }

    EXPECT_TRUE(progress.isCalculatingProgress());
    EXPECT_DOUBLE_EQ(progress.speed(), 100);
    EXPECT_DOUBLE_EQ(progress.timeRemaining(), 400);
    progress.updateVerifyProgressWithChunkSize(1);
    EXPECT_FALSE(progress.isCalculatingProgress());
}

TEST(RateLimiter, ReleasesOnceASecondAndAtTheEnd)
{
    Clock::setRate(0);
    QVLRateLimiter limiter;
    limiter.startWithTotalCount(100);

    EXPECT_EQ(limiter.rateLimitedCountFromUpdate(10), 0);
    Clock::advance(1s);
    EXPECT_EQ(limiter.rateLimitedCountFromUpdate(10), 20);
    EXPECT_EQ(limiter.rateLimitedCountFromUpdate(70), 0);
    EXPECT_EQ(limiter.rateLimitedCountFromUpdate(10), 80);
}

TEST(PeriodicFileSizeCalculator, FollowsAFileThatAppears)
{
    Clock::setRate(50);
    const TemporaryFolder folder;
    std::atomic<std::uint64_t> size = 99;
    QVLPeriodicFileSizeCalculator calculator(folder / "file",
                                             [&](std::uint64_t now) { size = now; });

    calculator.start();
    EXPECT_EQ(size, 0);
    folder.write("file", "12345");
    EXPECT_TRUE(waitUntil([&] { return size == 5; }));
}

TEST(TransferAnalytic, CountsEachRecordWhereItBelongs)
{
    std::vector<QVIFileInfoStruct> records(
        3, {.sourcePath = "/a.mov", .size = 1, .copiedSize = 1, .digestLength = 8});
    records[0].digests[0][0] = records[0].digests[1][0] = records[1].digests[0][0] = std::byte{1};
    records[1].digests[1][0] = std::byte{2};
    records[1].status = fileStatusFor(QVLErrorCode::ChecksumMismatch);
    records[2].status = FileStatus::Duplicate;
    QVLTransferAnalytic analytic({}, QVLTransferType::Archive, {});

    analytic.sendWithState(State::Warnings, records);

    const QVariantMap figures = analytic.sendProperties();
    EXPECT_EQ(figures["10 Files Copied"], 2);
    EXPECT_EQ(figures["15 Files Passed Checksum"], 1);
    EXPECT_EQ(figures["17 Files Skipped because they Exist"], 1);
    EXPECT_EQ(figures["19 Files Failed Checksum Extensions"], QStringList{"mov"});
    EXPECT_FALSE(figures.contains("03 LTO Generation"));
}

} // namespace
} // namespace orvane::test
