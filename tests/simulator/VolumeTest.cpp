#include "platform/Files.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/Testing.h"

#include <sys/statvfs.h>
#include <sys/xattr.h>

#include <future>
#include <random>

namespace orvane::test {
namespace {

using namespace sim;
using testing::ElementsAre;
namespace fs = std::filesystem;

constexpr qint64 mebibyte = 1024 * 1024;
const QString tape = "SIM001L8";

int errorOf(long result)
{
    return result < 0 ? errno : 0;
}

template <typename T>
int errorOf(const Result<T>& result)
{
    return result ? 0 : result.error().code;
}

class SimulatedVolume : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        root = library.mount();
    }

    void remount()
    {
        library.unmount();
        library.mount();
    }

    int write(const std::string& name, const std::string& contents = {}) const
    {
        auto file = FileDescriptor::open(root / name, O_WRONLY | O_CREAT | O_TRUNC);
        return errorOf(file.and_then([&](FileDescriptor& opened) {
            return opened.write(contents).and_then([&] { return opened.close(); });
        }));
    }

    void evict(const std::string& name) const
    {
        ::posix_fadvise(FileDescriptor::open(root / name, O_RDONLY)->get(), 0, 0,
                        POSIX_FADV_DONTNEED);
    }

    qint64 freeSpace() const { return static_cast<qint64>(fs::space(root).available); }

    SimulatedLibrary library{LibraryDescription::singleDrive(
        {.barcode = tape, .volumeName = "Day 1", .capacity = 16 * mebibyte})};
    fs::path root;
};

TEST_F(SimulatedVolume, KeepsOverwrittenCutAndSparseFilesExactly)
{
    std::mt19937 random(7);
    std::string expected;
    {
        const FileDescriptor file =
            FileDescriptor::open(root / "patched", O_WRONLY | O_CREAT).value();
        for (unsigned step = 1; step <= 200; ++step) {
            const std::size_t offset = random() % 200'000;
            const std::string patch = randomBytes(1 + random() % 20'000, step);
            if (step % 30 == 0) {
                ASSERT_EQ(::ftruncate(file.get(), offset), 0);
                expected.resize(offset);
                continue;
            }
            ASSERT_EQ(::pwrite(file.get(), patch.data(), patch.size(), offset), std::ssize(patch));
            expected.resize(std::max(expected.size(), offset + patch.size()));
            expected.replace(offset, patch.size(), patch);
        }
    }
    remount();
    EXPECT_TRUE(readFile(root / "patched") == expected);
}

TEST_F(SimulatedVolume, TakesTheNamesAndItemsThatLtfsTakes)
{
    const std::string longest = QString(255, QChar(0x6620)).toStdString();
    const std::pair<std::string, int> names[] = {
        {"Cafe\xcc\x81", 0}, {"a", 0},          {"A", 0},
        {"b:%\n ", 0},       {longest, 0},      {longest + "x", ENAMETOOLONG},
        {"\xff", EINVAL},    {"c\xc3", EINVAL},
    };
    for (const auto& [name, error] : names)
        EXPECT_EQ(write(name), error) << name;

    const fs::path file = root / "a";
    const fs::path other = root / "other";
    EXPECT_EQ(errorOf(::link(file.c_str(), other.c_str())), EPERM);
    EXPECT_EQ(errorOf(::mkfifo(other.c_str(), 0644)), ENOSYS);
    EXPECT_EQ(
        errorOf(::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, other.c_str(), RENAME_NOREPLACE)),
        EINVAL);
    fs::create_directory(root / "folder");
    fs::rename(file, root / "folder/moved");
    fs::create_symlink("folder/moved", root / "link");
    EXPECT_EQ(errorOf(::rmdir((root / "folder").c_str())), ENOTEMPTY);

    remount();
    EXPECT_THAT(listDirectory(root).value(),
                ElementsAre("A", "Caf\xc3\xa9", "b:%\n ", "folder", "link", longest));
    EXPECT_TRUE(fs::is_regular_file(root / "link"));
}

TEST_F(SimulatedVolume, ListsAFolderThatTakesManyReplies)
{
    SimulatedLibrary::Files files;
    for (int frame = 0; frame < 5000; ++frame)
        files["frames/" + std::to_string(frame) + ".dpx"];
    library.unmount();
    library.addFiles(tape, files);
    library.mount();

    EXPECT_EQ(fs::remove_all(root / "frames"), files.size() + 1);
}

TEST_F(SimulatedVolume, KeepsTheMetadataThatLtfsKeeps)
{
    write("clip");
    const std::string path = root / "clip";
    const auto setAttribute = [&](const char* name, std::size_t size) {
        return errorOf(::setxattr(path.c_str(), name, randomBytes(size).data(), size, 0));
    };
    const timespec times[] = {{1, 2}, {1'700'000'000, 123'456'789}};

    EXPECT_EQ(linkStatus(path)->st_mode, S_IFREG | 0777);
    EXPECT_EQ(setAttribute("user.note", 4096), 0);
    EXPECT_EQ(setAttribute("user.large", 4097), ENOSPC);
    EXPECT_EQ(setAttribute("user.ltfs.mine", 1), EACCES);
    EXPECT_EQ(::chown(path.c_str(), 1234, 1234), 0);
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0400), 0);

    remount();
    const struct stat status = linkStatus(path).value();
    EXPECT_EQ(status.st_mode, S_IFREG | 0555);
    EXPECT_EQ(status.st_uid, ::getuid());
    EXPECT_EQ(status.st_mtim.tv_nsec, 123'456'789);
    std::array<char, 4096> value{};
    EXPECT_EQ(::listxattr(path.c_str(), value.data(), value.size()), std::ssize("user.note"));
    EXPECT_EQ(::getxattr(root.c_str(), "user.ltfs.volumeName", value.data(), value.size()), 5);
    EXPECT_EQ(std::string(value.data(), 5), "Day 1");
    EXPECT_EQ(::getxattr(path.c_str(), "user.note", value.data(), value.size()), 4096);
    EXPECT_EQ(std::string(value.data(), value.size()), randomBytes(4096));
}

TEST_F(SimulatedVolume, WritesItsIndexWhenAskedOrOnClose)
{
    write("first");
    EXPECT_EQ(library.storedFiles(tape).size(), 0);
    EXPECT_EQ(::setxattr(root.c_str(), "user.ltfs.sync", "1", 1, 0), 0);
    EXPECT_EQ(library.storedFiles(tape).size(), 1);
    write("second");
    ::getxattr(root.c_str(), "user.ltfs.sync", nullptr, 0);
    EXPECT_EQ(library.storedFiles(tape).size(), 2);

    library.unmount();
    library.mount(0, {"-o", "sync_type=close"});
    write("third");
    EXPECT_EQ(library.storedFiles(tape).size(), 3);
    library.setIndexFails(tape, true);
    EXPECT_EQ(errorOf(::setxattr(root.c_str(), "user.ltfs.sync", "1", 1, 0)), EIO);
}

TEST_F(SimulatedVolume, HidesDamageBehindThePageCache)
{
    const std::string contents = randomBytes(2 * mebibyte);
    library.flipStoredByte(tape, "clip", mebibyte);
    write("not the clip", contents);
    write("clip", contents);

    // The machine may drop a few pages of its own accord, but then they come from the medium.
    const bool looksIntact = readFile(root / "clip") == contents;
    EXPECT_LT(library.cartridge(tape).bytesRead, mebibyte);
    EXPECT_TRUE(looksIntact || library.cartridge(tape).bytesRead > 0);

    std::string damaged = contents;
    damaged[mebibyte] = static_cast<char>(~damaged[mebibyte]);
    evict("clip");
    EXPECT_TRUE(readFile(root / "clip") == damaged);
    EXPECT_GE(library.cartridge(tape).bytesRead, 2 * mebibyte);
    library.unmount();
    EXPECT_TRUE(library.storedFiles(tape)
                == (SimulatedLibrary::Files{{"clip", damaged}, {"not the clip", contents}}));
}

TEST_F(SimulatedVolume, FillsUpBeforeStatfsSaysSoAndFreesNothing)
{
    EXPECT_EQ(freeSpace(), 16 * mebibyte);
    EXPECT_EQ(write("large", randomBytes(16 * mebibyte)), ENOSPC);
    EXPECT_EQ(freeSpace(), mebibyte / 2);
    fs::remove(root / "large");
    remount();
    EXPECT_EQ(freeSpace(), mebibyte / 2);
    EXPECT_EQ(write("empty"), ENOSPC);
}

TEST_F(SimulatedVolume, IsReadOnlyWhenTheCartridgeIsProtected)
{
    write("clip", "frames");
    library.setWriteProtected(tape, true);
    remount();
    struct statvfs volume {};
    ASSERT_EQ(::statvfs(root.c_str(), &volume), 0);
    EXPECT_NE(volume.f_flag & ST_RDONLY, 0u);
    EXPECT_EQ(write("clip"), EROFS);
    EXPECT_EQ(write("other"), EROFS);
    EXPECT_EQ(errorOf(::unlink((root / "clip").c_str())), EROFS);
    EXPECT_EQ(readFile(root / "clip"), "frames");
}

TEST_F(SimulatedVolume, StaysSpoiledAfterAFailedWrite)
{
    const std::tuple<Effect, int, int> cases[] = {
        {Effect::IoError, EIO, EROFS},
        {Effect::NoSpace, ENOSPC, ENOSPC},
        {Effect::ReadOnly, EROFS, EROFS},
    };
    for (const auto& [effect, first, later] : cases) {
        library.clearFaults();
        library.failAfterWriting(tape, 10, effect);
        EXPECT_EQ(write("fits", "0123456789"), 0);
        EXPECT_FALSE(library.faultFired(tape));
        EXPECT_EQ(write("fails", "x"), first);
        EXPECT_EQ(write("later"), later);
    }
}

TEST_F(SimulatedVolume, FailsTheNthOperationAndSaysWhetherItDid)
{
    int nth = 0;
    do {
        library.clearFaults();
        library.failNthOperation(tape, ++nth, Effect::IoError);
        const int error = write("clip" + std::to_string(nth), "frames");
        EXPECT_EQ(error, library.faultFired(tape) ? EIO : 0);
    } while (library.faultFired(tape));
    EXPECT_GT(nth, 4) << "look up, create, write, close";

    library.clearFaults();
    library.failNthOperation(tape, 3, Effect::Kill);
    EXPECT_NE(write("last", "frames"), 0);
    EXPECT_TRUE(library.faultFired(tape));
}

TEST_F(SimulatedVolume, FailsOnePathAndNoOther)
{
    for (const char* name : {"a.mov", "aa.mov"}) {
        write(name, "frames");
        evict(name);
    }
    library.failPath(tape, "a.mov", Operation::Read);
    EXPECT_EQ(errorOf(readFile(root / "a.mov")), EIO);
    EXPECT_EQ(errorOf(readFile(root / "aa.mov")), 0);
}

TEST_F(SimulatedVolume, ItsDriveBuffersWritesAndReadsBackOnlyOnceItHasWrittenThem)
{
    using Clock = std::chrono::steady_clock;
    library.setSpeedLimit(tape, mebibyte);
    const auto began = Clock::now();
    ASSERT_EQ(write("clip", randomBytes(mebibyte)), 0);
    const auto answered = Clock::now();
    const Clock::time_point writtenOut{std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(library.cartridge(tape).writtenOutAt))};
    // A second of the drive's work filled its buffer, and the write was answered at once.
    EXPECT_GE(writtenOut - began, 1s);
    EXPECT_LT(answered - began, 500ms);

    evict("clip");
    ASSERT_TRUE(readFile(root / "clip"));
    EXPECT_GE(Clock::now() - writtenOut, 1s) << "The read began before the drive had written";
}

TEST_F(SimulatedVolume, HoldsAWriteBackButAnswersEverythingElse)
{
    const std::function<void()> brakes[] = {
        [&] { library.failAfterWriting(tape, 0, Effect::Pause); },
        [&] { library.setSpeedLimit(tape, 1); },
    };
    for (const auto& brake : brakes) {
        const qint64 before = library.cartridge(tape).bytesWritten;
        brake();
        auto writing =
            std::async(std::launch::async, [&] { return write("clip", randomBytes(4096)); });
        EXPECT_TRUE(waitUntil([&] { return library.cartridge(tape).bytesWritten > before; }));
        EXPECT_GT(freeSpace(), 0);
        EXPECT_EQ(writing.wait_for(50ms), std::future_status::timeout);
        library.clearFaults();
        EXPECT_EQ(writing.get(), 0);
    }
}

TEST(SimulatedCartridge, GivesBackTheFolderThatItWasFilledWith)
{
    SimulatedLibrary library;
    const TemporaryFolder folder;
    const std::string contents = randomBytes(200'000);
    const std::string clip = folder.write("card/A/clip.mov", contents);
    fs::create_symlink("A/clip.mov", folder / "card/link");
    library.addFolder(tape, folder / "card", "Day 1/card");
    library.addFiles(tape, {{"Day 1/empty/", ""}});

    library.extract(tape, folder / "out");
    EXPECT_TRUE(readFile(folder / "out/Day 1/card/link") == contents);
    EXPECT_EQ(fs::last_write_time(folder / "out/Day 1/card/A/clip.mov"), fs::last_write_time(clip));
    EXPECT_TRUE(fs::is_directory(folder / "out/Day 1/empty"));
}

} // namespace
} // namespace orvane::test
