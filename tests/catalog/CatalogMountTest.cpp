#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/UserDefaults.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/catalog/UnfinishedVersions.h"
#include "tests/support/Testing.h"

#include <future>

#include <unistd.h>

namespace orvane::test {
namespace {

using Manager = QVLCatalogManager;
using Controller = QVLCatalogMountController;

class CatalogMount : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        writeFile(root + "/T/clip", "text");
    }
    void TearDown() override { Manager::tearDown(); }

    auto mountCount() const
    {
        return std::ranges::count(mountTable(), mountPoint, &Mount::mountPoint);
    }

    const std::string root = Manager::catalogsRootPath();
    const std::string mountPoint = places::runtimeFolder() + "/Orvane.TapeCatalog/LTO Archive";
};

TEST_F(CatalogMount, IsReadOnlyMadeOnceAndRemovedAtTearDown)
{
    ASSERT_EQ(::symlink("T", (root + "/link").c_str()), 0);
    auto second = std::async(std::launch::async, Manager::mountCatalogRoot);
    EXPECT_TRUE(Manager::mountCatalogRoot());
    EXPECT_TRUE(second.get());
    ASSERT_EQ(mountCount(), 1);
    EXPECT_EQ(UserDefaults(kSharedUserDefaultSuiteIdentifier)
                  .stringForKey(kQVLMountPathKey)
                  .toStdString(),
              mountPoint);

    EXPECT_EQ(listDirectory(mountPoint), listDirectory(root));
    EXPECT_EQ(readFile(mountPoint + "/link/clip"), "text");
    for (const auto* path : {"/T/clip", "/T/new"}) {
        const auto file = FileDescriptor::open(mountPoint + path, O_WRONLY | O_CREAT);
        EXPECT_TRUE(!file && file.error().isPosix(EROFS)) << path;
    }
    {
        // With a file open, a request can only succeed by reusing the mount.
        const auto file = FileDescriptor::open(mountPoint + "/T/clip", O_RDONLY);
        EXPECT_TRUE(Manager::mountCatalogRoot());
    }

    Manager::tearDown();
    EXPECT_EQ(mountCount(), 0);
    EXPECT_FALSE(itemExists(mountPoint));
}

TEST_F(CatalogMount, ShowsTheHistoriesWithoutTheVersionsBeingMade)
{
    const std::string unfinished = root + "/" + std::string(catalog::kUnfinishedVersionsName);
    ASSERT_EQ(::mkdir(unfinished.c_str(), 0700), 0);
    const std::string inTape = root + "/T/" + std::string(catalog::kUnfinishedVersionsName);
    for (const std::string& file :
         {unfinished + "/T/clip", root + "/T.history/T.20240131235959/clip", inTape + "/clip"})
        writeFile(file, "");
    ASSERT_TRUE(Manager::mountCatalogRoot());

    EXPECT_THAT(listDirectory(mountPoint),
                testing::Optional(testing::AllOf(testing::Contains("T.history"),
                                                 testing::Not(testing::Contains(std::string(
                                                     catalog::kUnfinishedVersionsName))))));
    for (const std::string& path : {std::string(catalog::kUnfinishedVersionsName),
                                    std::string(catalog::kUnfinishedVersionsName) + "/T/clip"}) {
        const auto status = linkStatus(mountPoint + "/" + path);
        EXPECT_TRUE(!status && status.error().isPosix(ENOENT)) << path;
        const auto file = FileDescriptor::open(mountPoint + "/" + path, O_RDONLY);
        EXPECT_TRUE(!file && file.error().isPosix(ENOENT)) << path;
    }
    // A tape may have a folder of any name; the program's own is private.
    EXPECT_EQ(listDirectory(mountPoint + "/T/" + std::string(catalog::kUnfinishedVersionsName)),
              std::vector<std::string>{"clip"});
}

TEST_F(CatalogMount, KnowsTheWorkFolderByWhatItHoldsWhereEveryFolderHasOneMode)
{
    // As on exFAT, where the private mode does not hold.
    const std::string unfinished = root + "/" + std::string(catalog::kUnfinishedVersionsName);
    writeFile(unfinished + "/versions/T/clip", "");
    writeFile(unfinished + "/updating/T", "");
    ASSERT_EQ(::chmod(unfinished.c_str(), 0755), 0);
    writeFile(root + "/T/clip", "");
    ASSERT_TRUE(Manager::mountCatalogRoot());

    EXPECT_THAT(listDirectory(mountPoint), testing::Optional(std::vector<std::string>{"T"}));
    const auto status =
        linkStatus(mountPoint + "/" + std::string(catalog::kUnfinishedVersionsName));
    EXPECT_TRUE(!status && status.error().isPosix(ENOENT));
}

TEST_F(CatalogMount, ReplacesTheDeadMountOfACrash)
{
    ASSERT_TRUE(succeeded(createDirectories(mountPoint)));
    {
        const ChildProcess killedAtTheEnd(
            {places::programFolder() + "/catalogfs", {"-f", "-ouse_ino", root, mountPoint}},
            [](auto, auto) {}, [](auto) {});
        ASSERT_TRUE(waitUntil([&] { return itemExists(mountPoint + "/T"); }));
    }
    ASSERT_FALSE(listDirectory(mountPoint));

    EXPECT_TRUE(Manager::mountCatalogRoot());
    EXPECT_EQ(mountCount(), 1);
    EXPECT_EQ(readFile(mountPoint + "/T/clip"), "text");
}

TEST_F(CatalogMount, FollowsTheCatalogToAnotherLocation)
{
    ASSERT_TRUE(Manager::mountCatalogRoot());
    const TemporaryFolder other;
    other.write("a, b/U/clip");
    setCatalogLocation(other / "a, b");

    EXPECT_TRUE(Manager::mountCatalogRoot());
    EXPECT_EQ(mountCount(), 1);
    EXPECT_TRUE(itemExists(mountPoint + "/U/clip"));
}

TEST_F(CatalogMount, ANameCannotAddOptionsAndAFailingToolIsReported)
{
    EXPECT_TRUE(Controller::mountCatalogAtPath(root, "a,no_such_option"));
    EXPECT_FALSE(Controller::mountCatalogAtPath(root + "/missing"));

    Manager::tearDown();
    EXPECT_THAT(listDirectory(Controller::mountsFolder()).value(), testing::IsEmpty());
}

} // namespace
} // namespace orvane::test
