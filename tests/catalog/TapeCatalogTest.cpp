#include "tapekit/catalog/TapeCatalog.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "tapekit/catalog/CatalogFaults.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/CatalogListing.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/UnfinishedVersions.h"
#include "tests/catalog/Elements.h"
#include "tests/content/Trees.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <fmt/core.h>

#include <unistd.h>

namespace orvane::test {
namespace {

using Lines = std::vector<std::string>;
using catalog::TapeCatalog;
constexpr time_t kDate = 1'600'000'000;
/// Enough folders that a version is still being copied when the next write comes.
constexpr int kFolders = 500;

void date(const std::string& path, time_t seconds)
{
    const timespec times[] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::string folderName(int number)
{
    return fmt::format("F{}", number);
}

/// A tape's catalogue of many folders, each with one file, written as the catalogue writes them.
class TapeCatalogWrites : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(succeeded(QVLCatalogManager::initCatalogRoot()));
        for (int folder = 0; folder < kFolders; ++folder)
            writeFile(joinPath(catalogue().path(), folderName(folder) + "/clip.mov"));
        for (int folder = 0; folder < kFolders; ++folder)
            date(joinPath(catalogue().path(), folderName(folder)), kDate);
        date(catalogue().path(), kDate);
    }

    void TearDown() override { catalogs.faults().clear(); }

    TapeCatalog& catalogue() { return catalogs.forTape({.name = "T", .barcode = "B"}); }

    /// Starts a version of the catalogue as it is, and leaves it to be copied.
    void startVersion()
    {
        const auto added = catalogue().add([](const TapeCatalog::AddElement&) {});
        ASSERT_TRUE(added);
        ASSERT_EQ(added->versionMissed, std::nullopt);
    }

    /// The one version in the history, once it is whole.
    Lines theVersion()
    {
        catalogue().finish();
        const std::string history = catalog::historyPath(catalogue().path());
        const auto versions = listDirectory(history).value_or(Lines());
        EXPECT_EQ(versions.size(), 1U);
        return versions.empty() ? Lines()
                                : elementsOf(joinPath(history, versions.front()), {.inodes = true});
    }

    catalog::TapeCatalogs catalogs;
};

TEST_F(TapeCatalogWrites, TakingBackWhatTheIndexLacksChangesNoVersion)
{
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    startVersion();

    Lines lost;
    for (int folder = 0; folder < kFolders; folder += 3)
        lost.push_back(folderName(folder) + "/clip.mov");
    std::ignore = catalogue().removeItems(lost);

    EXPECT_EQ(theVersion(), before);
    EXPECT_FALSE(itemExists(joinPath(catalogue().path(), lost.front())));
    EXPECT_FALSE(itemExists(joinPath(catalogue().path(), folderName(0))));
    EXPECT_TRUE(itemExists(joinPath(catalogue().path(), folderName(1) + "/clip.mov")));
}

TEST_F(TapeCatalogWrites, PuttingFoldersBackChangesNoVersion)
{
    Lines folders;
    for (int folder = 0; folder < kFolders; ++folder)
        folders.push_back(folderName(folder));
    const auto listing = catalog::CatalogListing::take(catalogue().path(), folders);
    const Lines listed = elementsOf(catalogue().path(), {.inodes = true});
    // What the volume showed of an archive that its index never held.
    for (int folder = 0; folder < kFolders; folder += 3)
        writeFile(joinPath(catalogue().path(), folderName(folder) + "/added.mov"));
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    startVersion();

    std::ignore = catalogue().restore(listing);

    EXPECT_EQ(theVersion(), before);
    EXPECT_EQ(elementsOf(catalogue().path(), {.inodes = true}), listed);
}

TEST_F(TapeCatalogWrites, PuttingBackBringsBackWhatWentWithAFolderThatItsItemsLeftEmpty)
{
    const auto listing = catalog::CatalogListing::take(catalogue().path(), {folderName(0)});
    const Lines listed = elementsOf(catalogue().path(), {.inodes = true});
    // The archive replaced the file, which the index then lacked.
    const auto removed = catalogue().removeItems({folderName(0) + "/clip.mov"});
    EXPECT_TRUE(removed.isUpToDate()) << removed.describeLacks().toStdString();
    ASSERT_FALSE(itemExists(joinPath(catalogue().path(), folderName(0))));

    const auto restored = catalogue().restore(listing);

    EXPECT_TRUE(restored.isUpToDate()) << restored.describeLacks().toStdString();
    // All as it was, but for the file's inode: it is made again.
    const auto withoutInode = [](const std::string& line) {
        return line.substr(0, line.rfind(" | "));
    };
    const Lines now = elementsOf(catalogue().path(), {.inodes = true});
    ASSERT_EQ(now.size(), listed.size());
    for (std::size_t line = 0; line < now.size(); ++line)
        EXPECT_EQ(withoutInode(now[line]), withoutInode(listed[line]));
}

TEST_F(TapeCatalogWrites, AddingItemsKeepsTheCatalogueAsItWasAsAVersion)
{
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    struct stat file {};
    file.st_mode = S_IFREG;
    file.st_mtime = file.st_atime = kDate + 60;
    struct stat folder = file;
    folder.st_mode = S_IFDIR;

    const auto added = catalogue().add([&](const TapeCatalog::AddElement& add) {
        for (int number = 0; number < kFolders; number += 3) {
            EXPECT_TRUE(succeeded(add(folderName(number) + "/clip.mov", file, {})));
            EXPECT_TRUE(succeeded(add(folderName(number) + "/new/sub.mov", file, {})));
            EXPECT_TRUE(succeeded(add(folderName(number + 1), folder, {})));
        }
        EXPECT_FALSE(add("../escape.mov", file, {}));
    });
    ASSERT_TRUE(added);
    EXPECT_EQ(added->versionMissed, std::nullopt);
    EXPECT_EQ(added->lackCount(), 1U);

    EXPECT_EQ(theVersion(), before);
    const auto replaced = linkStatus(joinPath(catalogue().path(), folderName(0) + "/clip.mov"));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->st_mtime, kDate + 60);
    EXPECT_EQ(linkStatus(joinPath(catalogue().path(), folderName(1)))->st_mtime, kDate + 60);
    EXPECT_TRUE(itemExists(joinPath(catalogue().path(), folderName(0) + "/new/sub.mov")));
    EXPECT_FALSE(itemExists(joinPath(parentPath(catalogue().path()), "escape.mov")));
}

TEST_F(TapeCatalogWrites, AnArchivesNewFoldersAreWrittenWholeBesideItsChangedOnes)
{
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    constexpr int reels = 20;
    std::vector<Leaf> leaves;
    leaves.reserve(kFolders + reels + 2);
    for (int folder = 0; folder < kFolders; ++folder)
        leaves.push_back({folderName(folder) + "/clip.mov", 0, kDate});
    leaves.push_back({"F1/added.mov", 0, kDate + 60});
    for (int reel = 0; reel < reels; ++reel)
        leaves.push_back({fmt::format("New/reel {}/frame.dpx", reel), 0, kDate + 60});
    leaves.push_back({"New/reel 7/unread.dpx", 0, kDate + 60});
    const auto tape = tapeTree(leaves);
    at(*tape, "New/reel 7/unread.dpx").setErrorNumber(EIO);
    std::unordered_set<std::string> changed{tape->path(), at(*tape, "F1").path(),
                                            at(*tape, "New").path()};
    for (int reel = 0; reel < reels; ++reel)
        changed.insert(at(*tape, fmt::format("New/reel {}", reel)).path());

    int counted = 0;
    auto written = catalogue().update(*tape, changed, {}, [&] { ++counted; });
    ASSERT_TRUE(written);
    EXPECT_EQ(written->versionMissed, std::nullopt);
    ASSERT_EQ(written->lackCount(), 1U);
    EXPECT_EQ(written->lacks().front().path, "New/reel 7/unread.dpx");

    // The version is held in the making until the result lets go of its hold.
    const std::string copy =
        catalog::WorkFolder::pathOf(catalogue().path(), catalog::WorkFolder::Part::Versions);
    EXPECT_TRUE(itemExists(joinPath(copy, folderName(1) + "/clip.mov")));
    ASSERT_TRUE(written->versionHold);
    written->versionHold.reset();
    waitForBackgroundWork();
    EXPECT_FALSE(itemExists(copy));
    EXPECT_EQ(theVersion(), before);
    EXPECT_EQ(counted, 23); // the two of F1, which are written anew, and the 21 of the reels
    for (const std::string path : {"F1/added.mov", "New/reel 0/frame.dpx", "New/reel 19/frame.dpx"})
        EXPECT_EQ(linkStatus(joinPath(catalogue().path(), path)).value().st_mtime, kDate + 60);
    EXPECT_TRUE(itemExists(joinPath(catalogue().path(), "F499/clip.mov")));
}

TEST_F(TapeCatalogWrites, ARenameWaitsForTheVersionSoThatItsHistoryKeepsIt)
{
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    const std::string oldHistory = catalog::historyPath(catalogue().path());
    startVersion();

    ASSERT_TRUE(succeeded(catalogs.renameCatalogFolder("B", "T", "Renamed")));

    TapeCatalog& renamed = catalogs.forTape({.name = "Renamed", .barcode = "B"});
    const std::string history = catalog::historyPath(renamed.path());
    const auto versions = listDirectory(history).value_or(Lines());
    ASSERT_EQ(versions.size(), 1U);
    EXPECT_EQ(elementsOf(joinPath(history, versions.front()), {.inodes = true}), before);
    EXPECT_FALSE(itemExists(oldHistory));
    EXPECT_EQ(elementsOf(renamed.path(), {.inodes = true}), before);
}

TEST_F(TapeCatalogWrites, AnErasedTapesCatalogueGoesIntoItsHistoryAfterItsVersion)
{
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    const std::string history = catalog::historyPath(catalogue().path());
    startVersion();

    ASSERT_TRUE(succeeded(catalogs.retireCatalogsOfTape({.name = "Erased", .barcode = "B"})));

    EXPECT_FALSE(itemExists(catalogue().path()));
    const auto versions = listDirectory(history).value_or(Lines());
    ASSERT_EQ(versions.size(), 2U);
    for (const std::string& version : versions)
        EXPECT_EQ(elementsOf(joinPath(history, version), {.inodes = true}), before) << version;
}

TEST_F(TapeCatalogWrites, TwoTapesMakeTheirVersionsAtOnceInTheSharedWorkFolder)
{
    TapeCatalog& other = catalogs.forTape({.name = "U", .barcode = "C"});
    writeFile(joinPath(other.path(), "clip.mov"));
    const Lines before = elementsOf(catalogue().path(), {.inodes = true});
    const Lines otherBefore = elementsOf(other.path(), {.inodes = true});
    const std::string work = joinPath(QVLCatalogManager::catalogsRootPath(),
                                      std::string(catalog::kUnfinishedVersionsName));

    // The other tape's write and its version begin and end, and leave the work folder empty, just
    // as this tape's version is to be made in it.
    bool met = false;
    catalogs.faults().inject({.write = catalog::faults::Write::VersionStart,
                              .error = 0,
                              .name = lastPathComponent(catalogue().path()),
                              .meanwhile = [&] {
                                  met = true;
                                  const auto added =
                                      other.add([](const TapeCatalog::AddElement&) {});
                                  ASSERT_TRUE(added);
                                  EXPECT_EQ(added->versionMissed, std::nullopt);
                                  other.finish();
                              }});
    startVersion();
    ASSERT_TRUE(met);

    EXPECT_EQ(theVersion(), before);
    const std::string otherHistory = catalog::historyPath(other.path());
    const auto versions = listDirectory(otherHistory).value_or(Lines());
    ASSERT_EQ(versions.size(), 1U);
    EXPECT_EQ(elementsOf(joinPath(otherHistory, versions.front()), {.inodes = true}), otherBefore);
    EXPECT_FALSE(itemExists(work)) << "the work folder stays only while it is used";
}

TEST_F(TapeCatalogWrites, APoolLinksEachTapeOnce)
{
    for (int pass = 0; pass < 2; ++pass)
        EXPECT_TRUE(succeeded(catalogs.addToMediaPool("Show", {.name = "T", .barcode = "B"})));
    const std::string pool = joinPath(QVLCatalogManager::catalogsRootPath(), "Show");
    EXPECT_EQ(listDirectory(pool).value_or(Lines()), Lines{"T (B)"});
    EXPECT_EQ(readLink(joinPath(pool, "T (B)")), catalogue().path());
    EXPECT_FALSE(catalogs.addToMediaPool({}, {.name = "T", .barcode = "B"}));
}

} // namespace
} // namespace orvane::test
