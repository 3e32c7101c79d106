#include "engine/record/TransferPreferences.h"
#include "engine/steps/QVLSelectionEnumerator.h"
#include "tests/support/Testing.h"

#include <unistd.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;

TEST(SkipList, MatchesComponentsAndChosenExtensionsInAnyCase)
{
    preferences::setSkipItemsPathExtensions(" .mov ;;wav; ");
    const QVLStringCompare list;

    const std::pair<const char*, bool> cases[] = {
        {"/card/.ds_store", true},  {"/card/__MACOSX/", true},   {"/card/A001.MOV", true},
        {"take.wav", true},         {"/card/.mov", false},       {"/card/mov", false},
        {"/card/a.mov.md5", false}, {"/card/.Trashes/a", false},
    };
    for (const auto& [path, isSkipped] : cases)
        EXPECT_EQ(list.containsLastPathComponentOrSkippedExtensionInString(path), isSkipped)
            << path;

    EXPECT_TRUE(list.containsPathComponentInString("/card/.Trashes/a"));
    EXPECT_FALSE(list.containsPathComponentInString("/card/Trashes/a"));
    EXPECT_FALSE(QVLStringCompare::withString("/"));
    EXPECT_EQ(QVLStringCompare::withString("a/b/")->value(), "a/b");
}

class SourceWalk : public testing::Test {
protected:
    /// Every leaf as it would be named on tape, with "/" for a folder and its error after "!".
    std::vector<std::string> walk(const std::vector<std::string>& selection,
                                  const std::vector<std::string>& excluded = {})
    {
        const auto root = QVTLTFSFileItem::rootItemWithPath(disk.path());
        QVLSelectionEnumerator(*root, selection, ExcludedFolders(excluded)).populateDiskFileItem();

        std::vector<std::string> leaves;
        root->enumerateLeaves([&](QVTLTFSFileItem& item, bool&) {
            leaves.push_back(item.encodedRelativePathToCopy().value_or("?")
                             + (item.isDirectory() ? "/" : "")
                             + (item.containsError() ? '!' + item.errorDescription() : ""));
        });
        std::ranges::sort(leaves);
        return leaves;
    }

    TemporaryFolder disk;
};

TEST_F(SourceWalk, SkipListAppliesOnlyFromTheSelectedItemDown)
{
    disk.write("$RECYCLE.BIN/card/a:1");
    disk.write("$RECYCLE.BIN/card/.hidden");
    disk.write("$RECYCLE.BIN/card/.Trashes/old");
    disk.write("__MACOSX/fork");

    EXPECT_THAT(walk({disk / "__MACOSX/../$RECYCLE.BIN/card/", disk / "__MACOSX"}),
                ElementsAre("__MACOSX/", "card/.hidden", "card/a%3A1"));
}

TEST_F(SourceWalk, SelectionInsideAnotherKeepsItsPlaceAndIsListedOnce)
{
    disk.write("card/clips/a");
    disk.write("card/.Trashes/wanted");
    disk.write("card/.Trashes/unwanted");
    disk.write("card 2/b");

    EXPECT_THAT(walk({disk / "card/clips", disk / "card 2", disk / "card", disk / "card",
                      disk / "card/.Trashes/wanted"}),
                ElementsAre("card 2/b", "card/.Trashes/wanted", "card/clips/a"));
}

TEST_F(SourceWalk, OnlyASelectedLinkIsResolvedAndAVanishedPathKeepsItsError)
{
    disk.write("real/a");
    ASSERT_EQ(::symlink("real", (disk / "chosen").c_str()), 0);
    ASSERT_EQ(::symlink("..", (disk / "real/loop").c_str()), 0);

    EXPECT_THAT(walk({disk / "chosen", disk / "gone"}),
                ElementsAre("chosen/a", "chosen/loop", "gone!No such file or directory"));
}

TEST_F(SourceWalk, ExcludedFolderIsNotEnteredUnderAnyName)
{
    disk.write("home/mounts/tape/a");
    disk.write("home/b");
    ASSERT_EQ(::symlink("home", (disk / "alias").c_str()), 0);

    EXPECT_THAT(walk({disk / "alias"}, {disk / "home/mounts"}),
                ElementsAre("alias/b", "alias/mounts/"));
    EXPECT_THAT(walk({disk / "alias/mounts/tape"}, {disk / "home/mounts"}), ElementsAre("tape/"));
}

TEST(ExcludedFolders, PassOverOnlyAnUnreadableLostAndFoundAtAVolumesRoot)
{
    const TemporaryFolder disk;
    const struct stat folder {
        .st_mode = S_IFDIR | 0700
    };
    struct Case {
        std::string parent;
        int errorNumber;
        bool isExcluded;
    };
    // The root of the file system is a mount point on any machine; a temporary folder is not one.
    const Case cases[] = {
        {"/", EACCES, true}, {"/", 0, false}, {"/", EIO, false}, {disk.path(), EACCES, false}};
    for (const auto& [parent, errorNumber, isExcluded] : cases) {
        const auto root = QVTLTFSFileItem::rootItemWithPath(parent);
        QVTLTFSFileItem* item = root->addChildWithStatus("lost+found", "lost+found", folder, false);
        item->setErrorNumber(errorNumber);
        EXPECT_EQ(ExcludedFolders(std::vector<std::string>{}).excludes(*item), isExcluded)
            << parent << ' ' << errorNumber;
    }
}

} // namespace
} // namespace orvane::test
