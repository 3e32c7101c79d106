#include "platform/Files.h"
#include "platform/MountTable.h"
#include "tapekit/catalog/QVLCatalogMountController.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"
#include "tests/content/Trees.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/Testing.h"

#include <unistd.h>

namespace orvane::test {
namespace {

using testing::UnorderedElementsAre;

TEST(TapeContentEnumerator, BuildsTheTreeWithoutFollowingLinksOrEnteringRejectedFolders)
{
    const TemporaryFolder tape;
    for (const auto* path : {"a/b/c", "x%3Ay", ".Trashes/old", "a/listed", "a/.dot"})
        tape.write(path, "123");
    tape.write("a/.hidden", "listed\n");
    ASSERT_EQ(::symlink("a", (tape / "link").c_str()), 0);

    Names reported;
    const auto root =
        QVTLTOTapeContentEnumerator(
            tape.path(), [](const std::string& path) { return !path.ends_with("/.Trashes"); },
            [&](Item& item) {
                reported.push_back(item.encodedPathUntilRoot() + (item.isHidden() ? "*" : ""));
            },
            {})
            .readTree();
    ASSERT_TRUE(succeeded(root));
    EXPECT_THAT(reported, UnorderedElementsAre("a", "a/b", "a/b/c", "a/listed*", "a/.dot*",
                                               "a/.hidden*", "x:y", "link"));
    EXPECT_EQ(at(**root, "x%3Ay").size(), 3U);
    EXPECT_TRUE(at(**root, "link").isSymLink());
}

TEST(TapeContentEnumerator, KeepsTheErrorOfWhatItCannotReadAndWalksOn)
{
    // Folders are read ahead of the walk, so the tape itself fails: no timing can change that.
    REQUIRE_FUSE();
    const QString tape = "SIM001L8";
    SimulatedLibrary library(sim::LibraryDescription::singleDrive(
        {.barcode = tape, .place = sim::inDrive(), .volumeName = "Errors"}));
    library.addFiles(tape, {{"unlistable/file", ""}, {"unreadable", ""}, {"good/file", ""}});
    const std::string mount = library.mount();
    library.failPath(tape, "unreadable", sim::Operation::Stat);
    library.failPath(tape, "unlistable", sim::Operation::List);

    const auto root = QVTLTOTapeContentEnumerator(mount, {}, {}, {}).readTree();

    library.clearFaults();
    ASSERT_TRUE(succeeded(root));
    EXPECT_EQ(at(**root, "unreadable").errorNumber(), EIO);
    EXPECT_EQ(at(**root, "unlistable").errorNumber(), EIO);
    EXPECT_THAT(pathsOf((*root)->flatSelection()),
                UnorderedElementsAre("unlistable", "unreadable", "good/file"));
}

TEST(TapeContentEnumerator, CompletesOnlyForAVolumeThatStaysMounted)
{
    REQUIRE_FUSE();
    const TemporaryFolder tape;
    ASSERT_TRUE(QVLCatalogMountController::mountCatalogAtPath(tape.path(), "tape"));
    const auto mountPoint = joinPath(QVLCatalogMountController::mountsFolder(), "tape");
    int completions = 0;
    const auto walk = [&](const std::string& path) {
        return QVTLTOTapeContentEnumerator(path, {}, {}, [&](const auto&) { ++completions; })
            .main();
    };

    EXPECT_TRUE(succeeded(walk(mountPoint)));
    ASSERT_TRUE(succeeded(unmountFuseVolume(mountPoint)));
    EXPECT_FALSE(walk(mountPoint));
    EXPECT_FALSE(walk(tape / "missing"));
    EXPECT_EQ(completions, 1);
}

} // namespace
} // namespace orvane::test
