#include "tests/content/Trees.h"
#include "tests/support/TemporaryFolder.h"

#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

Names sortedLeaves(Item& root)
{
    Names paths;
    root.enumerateSorted([&](auto& item, bool&) { paths.push_back(item.encodedPathUntilRoot()); });
    return paths;
}

TEST(FileItem, BuildsPathsFromBothNames)
{
    const auto root = tapeTree({{"a%3Ab/c/d%3F"}});
    Item& leaf = at(*root, "a%3Ab/c/d%3F");
    EXPECT_EQ(leaf.path(), "/m/12/a%3Ab/c/d%3F");
    EXPECT_EQ(leaf.encodedPath(), "12/a:b/c/d?");
    EXPECT_EQ(leaf.relativePathToCopy(), std::nullopt);

    leaf.parent()->setSelectionRoot(true);
    EXPECT_EQ(leaf.relativePathToCopy(), "c/d%3F");
    EXPECT_EQ(leaf.encodedRelativePathToCopy(), "c/d?");
}

TEST(FileItem, AddsPathsFromTheDiskOnceAndInOrder)
{
    const TemporaryFolder folder;
    folder.write("a/c:", "12345");
    folder.write("a/B", "");
    folder.write("a/.hidden", "B\n");
    const auto root = Item::rootItemWithPath(folder.path());
    int added = 0;
    root->setContentAddedBlock([&] { ++added; });

    const QVLLTFSStringEncoder encoder(QVLLTFSStringEncoderType::Encode);
    for (const auto* path : {"/a/c:", "/a/gone", "/a/B", "/a/c:", "", "x/a"})
        root->addChildWithPath(folder.path() + path, encoder, true);

    EXPECT_EQ(added, 4);
    EXPECT_EQ(pathsOf(at(*root, "a").children()), (Names{"a/B", "a/c%3A", "a/gone"}));
    EXPECT_EQ(root->selectedSize(), 5U);
    EXPECT_TRUE(at(*root, "a/B").isHidden());
    EXPECT_FALSE(at(*root, "a/c:").isHidden());
    EXPECT_EQ(at(*root, "a/gone").errorNumber(), ENOENT);
}

TEST(FileItem, FindsChildrenWhileTheFolderGrowsShrinksAndRenames)
{
    const auto root = diskTree({{"é"}});
    for (int number = 0; number < 100; ++number) {
        const auto name = std::to_string(number);
        ASSERT_EQ(root->childWithName(name), nullptr);
        const auto* child = root->addChildWithStatus(name, {}, Item::emptyStat(), false);
        ASSERT_EQ(root->childWithName(name), child);
    }
    root->removeChildren({root->childWithName("7")});
    EXPECT_EQ(root->childWithName("7"), nullptr);
    root->childWithName("8")->changeNameTo("7");
    EXPECT_NE(root->childWithName("7"), nullptr);
    EXPECT_EQ(root->childWithName("e\u0301"), nullptr);
}

TEST(FileItem, SortsLeavesFirstIgnoringCaseAndNumbers)
{
    const auto root =
        diskTree({{"A/x"}, {"b.txt"}, {"f2"}, {"f10"}, {"empty/"}, {"a.txt"}, {"B.txt"}});
    EXPECT_EQ(sortedLeaves(*root), Names{""});
    root->sortAlphaNumerically();
    EXPECT_EQ(sortedLeaves(*root), (Names{"a.txt", "B.txt", "b.txt", "empty", "f10", "f2", "A/x"}));

    int visits = 0;
    root->enumerateSorted([&](auto&, bool& stop) { stop = ++visits == 2; });
    EXPECT_EQ(visits, 2);
}

TEST(FileItem, ARemovedLastChildLeavesTheDisplayOrderToo)
{
    const auto root = diskTree({{"a/only"}});
    root->sortAlphaNumerically();
    at(*root, "a").removeChildren({&at(*root, "a/only")});
    EXPECT_EQ(sortedLeaves(*root), Names{"a"});
}

TEST(FileItem, KeepsTheFirstTotalThatIsNotZero)
{
    const auto root = diskTree({{"empty"}});
    struct stat status {};
    status.st_size = 3;
    EXPECT_EQ(root->totalSize(), 0U);
    for (const auto* name : {"a", "b"}) {
        root->addChildWithStatus(name, {}, status, false);
        EXPECT_EQ(root->totalSize(), 3U);
    }
    EXPECT_EQ(root->selectedSize(), 6U);
}

TEST(FileItem, ACopyHasTheStatusAndSelectionButNoMarks)
{
    const auto root = tapeTree({{"d/a%3A", 4, 99}, {"d/b", 2}});
    at(*root, "d/b").deselect();
    at(*root, "d/a%3A").addToSpanningPart();
    EXPECT_FALSE(root->isOnSpanningPart());
    at(*root, "d/b").addToSpanningPart();
    EXPECT_TRUE(root->isOnSpanningPart());

    const auto copy = root->copy();
    root->deselect();
    EXPECT_EQ(pathsOf(copy->selection()), Names{"d/a:"});
    EXPECT_EQ(copy->selectedSize(), 4U);
    EXPECT_EQ(at(*copy, "d/a%3A").modificationDate(), 99);
    EXPECT_FALSE(at(*copy, "d/b").isOnSpanningPart());
    at(*copy, "d/b").select();
    EXPECT_EQ(copy->controlState(), ControlState::On);
}

} // namespace
} // namespace orvane::test
