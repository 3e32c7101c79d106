#include "platform/Files.h"

#include "platform/Desktop.h"
#include "platform/Directory.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "platform/StreamingFile.h"
#include "platform/Volumes.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/Testing.h"

#include <sys/mman.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;

TEST(Paths, WorkOnWholeComponents)
{
    EXPECT_THAT(pathComponents("/a//b/"), ElementsAre("/", "a", "b"));
    EXPECT_EQ(normalizedPath("/../a/./b/../c/"), "/a/c");
    EXPECT_EQ(parentPath("/a"), "/");
    EXPECT_EQ(pathExtension("/a.b/.hidden"), "");
    EXPECT_EQ(pathWithoutExtension("a/b.tar.gz"), "a/b.tar");
    EXPECT_FALSE(isAtOrBelow("/m/123/a", "/m/12"));
    EXPECT_EQ(pathRelativeTo("/a/b", "/"), "a/b");
    EXPECT_THAT(arrayByRemovingRootPath({"/a/b/c", "/x/y", "/a/b"}, "/a/b/"), ElementsAre("c", ""));
    EXPECT_EQ(sharedRootPathOfContentStrings({"/m/card/A/x", "/m/card/AB"}), "/m/card");
    EXPECT_EQ(sharedRootPathOfContentStrings({"/a", "/b"}), "/");
    EXPECT_EQ(sharedRootPathOfContentStrings({}), std::nullopt);
}

TEST(Files, NothingFollowsALinkOrReplacesAnItem)
{
    const TemporaryFolder folder;
    folder.write("outside/kept", "precious");
    folder.write("inside/caf\xE9", "not UTF-8");
    const auto inside = Directory::open(folder / "inside");
    ASSERT_TRUE(succeeded(inside->createLink("link", folder / "outside")));

    EXPECT_FALSE(inside->openOrCreateDirectory("link"));
    EXPECT_TRUE(inside->renameWithoutReplacing("caf\xE9", "link").error().isPosix(EEXIST));
    EXPECT_THAT(*listDirectory(folder / "inside"), ElementsAre("caf\xE9", "link"));

    EXPECT_TRUE(succeeded(writeFileAtomically(folder / "inside/caf\xE9", "new")));
    EXPECT_EQ(readFile(folder / "inside/caf\xE9"), "new");
    EXPECT_FALSE(writeFileAtomically(folder / "outside", "a folder is in the way"));
    EXPECT_THAT(*listDirectory(folder.path()), ElementsAre("inside", "outside"));

    EXPECT_TRUE(succeeded(removeRecursively(folder / "inside")));
    EXPECT_FALSE(itemExists(folder / "inside"));
    EXPECT_EQ(readFile(folder / "outside/kept"), "precious");
}

TEST(Files, IntermediateFoldersArePrivateAndListedInPathOrder)
{
    const TemporaryFolder folder;
    std::string tooLong = folder.path();
    while (tooLong.size() < 1024)
        tooLong += "/folder";
    EXPECT_EQ(qvl_createIntermediateDirectories(tooLong), ENAMETOOLONG);
    EXPECT_EQ(qvl_createIntermediateDirectories(folder / "b/c/d"), 0);
    EXPECT_EQ(linkStatus(folder / "b/c")->st_mode & 0777, 0700u);
    EXPECT_FALSE(createDirectories(folder.write("a")));

    std::vector<std::string> visited;
    qvl_enumerateDirectory(folder.path(), [&](const std::string& path, const auto&, bool& stop) {
        visited.push_back(*pathRelativeTo(path, folder.path()));
        stop = visited.size() == 3;
    });
    EXPECT_THAT(visited, ElementsAre("a", "b", "b/c"));
}

TEST(StreamingFile, CarriesAFileOfSeveralCacheWindowsWhole)
{
    const TemporaryFolder folder;
    const std::string content = randomBytes((50 << 20) + 7);
    auto out = qvi_fileWriteDescriptorForPath(folder / "clip", Cache::off);
    for (std::size_t at = 0; at < content.size(); at += 1 << 20)
        ASSERT_TRUE(succeeded(
            out->write(std::as_bytes(std::span(std::string_view(content).substr(at, 1 << 20))))));
    ASSERT_TRUE(succeeded(out->close()));

    std::string back(content.size() + 1, '\0');
    auto in = fileReadDescriptorForPath(folder / "clip", Cache::off);
    back.resize(in->read(std::as_writable_bytes(std::span(back))).value());
    EXPECT_TRUE(back == content);
    EXPECT_TRUE(qvi_fileWriteDescriptorForPath("/dev/full", Cache::off)
                    ->write(std::as_bytes(std::span(content)))
                    .error()
                    .isPosix(ENOSPC));
}

TEST(StreamingFile, EndsAReadWhereTheFileEndedAtItsOpeningUnlessItHasGrown)
{
    // A further read of a pipe that is still open fails at once: only the known end ends this one.
    std::array<int, 2> ends{};
    ASSERT_EQ(::pipe2(ends.data(), O_NONBLOCK | O_CLOEXEC), 0);
    const FileDescriptor writing(ends[1]);
    ASSERT_TRUE(succeeded(writing.write("frame")));
    auto piped = StreamingFile::forReading(FileDescriptor(ends[0]), Cache::on, 5);
    std::string buffer(64, '\0');
    EXPECT_EQ(piped.read(std::as_writable_bytes(std::span(buffer))).value(), 5U);

    const TemporaryFolder folder;
    const std::string path = folder.write("clip", "longer than it was");
    auto grown = StreamingFile::forReading(*FileDescriptor::open(path, O_RDONLY), Cache::on, 5);
    EXPECT_EQ(grown.read(std::as_writable_bytes(std::span(buffer))).value(), 18U);
}

/// The share of the file's pages that the page cache holds.
double residentShare(const std::string& path)
{
    const auto file = FileDescriptor::open(path, O_RDONLY);
    const auto size = static_cast<std::size_t>(linkStatus(path)->st_size);
    void* const map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, file->get(), 0);
    const std::size_t page = ::sysconf(_SC_PAGESIZE);
    std::vector<unsigned char> pages((size + page - 1) / page);
    ::mincore(map, size, pages.data());
    ::munmap(map, size);
    return double(std::ranges::count_if(pages, [](unsigned char bits) { return bits & 1; }))
           / double(pages.size());
}

TEST(StreamingFile, WithTheCacheOffNeitherReadingNorWritingFillsTheCache)
{
    const TemporaryFolder folder;
    const std::string content = randomBytes(64 << 20);
    const std::string path = folder / "clip";
    const auto writeAll = [&](Cache cache, std::size_t size) {
        std::ignore = removeRecursively(path);
        auto out = qvi_fileWriteDescriptorForPath(path, cache);
        for (std::size_t at = 0; at < size; at += 1 << 20)
            ASSERT_TRUE(succeeded(out->write(
                std::as_bytes(std::span(std::string_view(content).substr(at, 1 << 20))))));
        ASSERT_TRUE(succeeded(out->close()));
    };
    const auto readAll = [&](Cache cache) {
        auto in = fileReadDescriptorForPath(path, cache);
        std::string buffer(1 << 20, '\0');
        while (in->read(std::as_writable_bytes(std::span(buffer))).value() > 0) {
        }
    };

    writeAll(Cache::on, content.size());
    EXPECT_GT(residentShare(path), 0.9);
    ::fdatasync(FileDescriptor::open(path, O_RDONLY)->get());
    evictFromCache(*FileDescriptor::open(path, O_RDONLY));
    if (residentShare(path) > 0.1)
        GTEST_SKIP() << "This file system keeps its pages; the cache cannot be tested here.";

    readAll(Cache::on);
    EXPECT_GT(residentShare(path), 0.9);
    readAll(Cache::off);
    EXPECT_LT(residentShare(path), 0.05);

    writeAll(Cache::off, content.size());
    EXPECT_LT(residentShare(path), 0.3) << "only the newest window is left to be written";
}

TEST(Volumes, AreFoundByTheLongestMountPoint)
{
    const TemporaryFolder folder;
    EXPECT_EQ(rootFilePath("/proc/self/status"), "/proc");
    EXPECT_EQ(diskDescriptionVolumeKind("/proc/self"), "proc");
    EXPECT_EQ(rootFilePath(folder / "missing"), std::nullopt);
    EXPECT_NE(fileSystemFreeSize(folder / "not/there/yet"), kUnknownSize);
    EXPECT_EQ(fileSystemFreeSize("/"), kUnknownSize);
}

TEST(Desktop, RevealFallsBackToTheFolderWithoutABus)
{
    const DesktopSpy spy;
    desktop::reveal("/logs/$(a b)/today.txt");
    ASSERT_TRUE(waitUntil([&] { return !spy.opened().empty(); }));
    EXPECT_THAT(spy.opened(), ElementsAre("/logs/$(a b)"));
}

TEST(Desktop, SaysWhatItCouldNotOpenAndWhy)
{
    const struct {
        DesktopSpy::Tools tools;
        std::function<void()> request;
        const char* target;
        const char* reason;
    } cases[] = {
        {DesktopSpy::Tools::failing, [] { desktop::reveal("/logs/$(a b)/today.txt"); },
         "/logs/$(a b)/today.txt", "xdg-open: no method available for opening '/logs/$(a b)'"},
        {DesktopSpy::Tools::failing, [] { desktop::openUrl(QUrl("https://u:p@example.org/help")); },
         "https://example.org/help", "no method available"},
        {DesktopSpy::Tools::failing,
         [] { desktop::composeMail({.subject = "Logs", .attachments = {"/support/history.txt"}}); },
         "/support/history.txt", "xdg-email: no method available"},
        {DesktopSpy::Tools::missing, [] { desktop::openPath("/catalogs"); }, "/catalogs",
         "xdg-open is not installed."},
        {DesktopSpy::Tools::working, [] { desktop::openPath("/catalogs"); }, nullptr, nullptr},
    };
    for (const auto& [tools, request, target, reason] : cases) {
        const DesktopSpy spy(tools);
        std::mutex mutex;
        std::vector<desktop::Failure> failures;
        desktop::setFailureHandler([&](const desktop::Failure& failure) {
            const std::scoped_lock lock(mutex);
            failures.push_back(failure);
        });
        request();
        waitForBackgroundWork();
        desktop::setFailureHandler(nullptr);
        if (!target) {
            EXPECT_TRUE(failures.empty());
            continue;
        }
        ASSERT_EQ(failures.size(), 1) << target;
        EXPECT_EQ(failures[0].target, target);
        EXPECT_THAT(failures[0].reason.toStdString(), testing::HasSubstr(reason));
    }
}

} // namespace
} // namespace orvane::test
