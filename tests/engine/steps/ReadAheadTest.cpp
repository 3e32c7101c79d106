#include "engine/steps/ReadAhead.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

std::string wholeFile(ReadAhead& reader, std::size_t file)
{
    std::string content;
    for (bool hasEnded = false; !hasEnded;) {
        const ReadAhead::Piece piece = reader.next(file);
        EXPECT_EQ(piece.fault, ReadAhead::Fault::none);
        content.append(reinterpret_cast<const char*>(piece.bytes.data()), piece.bytes.size());
        hasEnded = piece.isLast;
    }
    return content;
}

TEST(ReadAhead, DeliversEachFileWholeAndCarriesOnAfterFaultsAndAbandonedFiles)
{
    const TemporaryFolder disk;
    const std::string twoPieces = randomBytes(2 * ReadAhead::kPieceSize);
    const std::string oddSize = randomBytes(ReadAhead::kPieceSize + 1, 2);
    const std::vector<std::string> paths{
        disk.write("a", twoPieces), disk.write("b"), disk / "missing", "/dev/zero", disk.path(),
        disk.write("c", oddSize)};
    ReadAhead reader(paths.size(), [&](std::size_t file) -> Result<ReadAhead::Opened> {
        auto descriptor = FileDescriptor::open(paths[file], O_RDONLY);
        if (!descriptor)
            return failure(descriptor.error());
        ReadAhead::Opened opened{std::move(*descriptor)};
        if (const auto status = opened.file.status())
            opened.status = *status;
        return opened;
    });

    EXPECT_TRUE(wholeFile(reader, 0) == twoPieces);
    EXPECT_EQ(wholeFile(reader, 1), "");
    const auto missing = reader.next(2);
    EXPECT_EQ(missing.fault, ReadAhead::Fault::open);
    EXPECT_EQ(missing.errorNumber, ENOENT);
    EXPECT_FALSE(reader.next(3).isLast);
    EXPECT_EQ(reader.next(4).fault, ReadAhead::Fault::read);
    EXPECT_TRUE(wholeFile(reader, 5) == oddSize);
}

TEST(ReadAhead, RunsAheadAcrossFilesButNoFurtherThanItsPool)
{
    const TemporaryFolder disk;
    const std::string path = disk.write("small", "x");
    std::atomic<std::size_t> opened = 0;
    {
        const ReadAhead reader(1000, [&](std::size_t) {
            ++opened;
            return openRegularFile({AT_FDCWD, path});
        });
        ASSERT_TRUE(waitUntil([&] { return opened >= ReadAhead::kBufferCount; }));
    }
    EXPECT_EQ(opened, ReadAhead::kBufferCount);
}

} // namespace
} // namespace orvane::test
