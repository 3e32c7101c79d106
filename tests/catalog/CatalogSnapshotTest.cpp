#include "tapekit/catalog/CatalogSnapshot.h"
#include "tests/content/Trees.h"
#include "tests/support/Testing.h"

#include <fmt/core.h>

namespace orvane::test {
namespace {

using catalog::CatalogSnapshot;

/// A folder still to be made, as the window adds them.
class Stub : public Item {
public:
    using Item::Item;
    bool isDirectory() const override { return true; }
    bool isStub() const override { return true; }
};

const QVTLTFSFileItem& itemOf(const QVTLTFSFileItem* item)
{
    return *item;
}

const CatalogSnapshot::Item& itemOf(const CatalogSnapshot::Item& item)
{
    return item;
}

/// Every item with all that a catalogue is written from, in the order of the walk.
template <typename TapeItem>
void describe(const TapeItem& item, Names& lines)
{
    const struct stat status = item.status();
    lines.push_back(fmt::format(
        "{} | {} | {} | {} | dir {} file {} link {} stub {} children {} | {:o} {} {} | {} {}",
        item.name(), item.encodedName(), item.path(), item.encodedPath(), item.isDirectory(),
        item.isRegularFile(), item.isSymLink(), item.isStub(), item.hasChildren(), status.st_mode,
        status.st_atime, status.st_mtime, item.containsError(),
        item.containsError() ? item.errorDescription() : ""));
    for (const auto& child : item.children())
        describe(itemOf(child), lines);
}

TEST(CatalogSnapshot, AnswersAsTheTreeItCameFromAndOutlivesIt)
{
    auto tree = tapeTree({{"day%3A1/clip.mov", 10, 1'700'000'001},
                          {"day%3A1/deep/er/frame.dpx", 0, 1'700'000'002},
                          {"empty/", 0, 1'700'000'003},
                          {"plain.txt", 5, 1'700'000'004}});
    struct stat link {};
    link.st_mode = S_IFLNK | 0777;
    link.st_atim = {1'600'000'000, 999};
    link.st_mtim = {1'600'000'001, 5};
    at(*tree, "day%3A1").addChildWithStatus("link", "link", link, false);
    at(*tree, "plain.txt").setErrorNumber(EIO);
    at(*tree, "day%3A1/deep").setErrorNumber(EACCES);
    at(*tree, "empty").addChild(std::make_unique<Stub>("new", "", &at(*tree, "empty")));
    tree->addChild(std::make_unique<Stub>("bare", "", tree.get()));

    Names fromTree;
    describe(static_cast<const QVTLTFSFileItem&>(*tree), fromTree);
    const CatalogSnapshot snapshot(*tree);
    Names fromSnapshot;
    describe(snapshot.root(), fromSnapshot);
    EXPECT_EQ(fromSnapshot, fromTree);
    EXPECT_EQ(snapshot.size(), fromTree.size());
    // Times in whole seconds, as the catalogue sets them.
    EXPECT_EQ(snapshot.root().children()[0].children()[2].status().st_atime, 1'600'000'000);

    // The window changes the tree while the catalogue is written, and then lets go of it.
    tree->cleanupFileItemStubs();
    at(*tree, "day%3A1").changeNameTo("day 2");
    tree->addChildWithStatus("later", "later", link, false);
    tree.reset();
    Names afterwards;
    describe(snapshot.root(), afterwards);
    EXPECT_EQ(afterwards, fromTree);
}

TEST(CatalogSnapshot, OfASubtreeKeepsThePathsAboveIt)
{
    const auto tree = tapeTree({{"x%3Ay/c/d.mov"}, {"x%3Ay/e/"}, {"x%3Ay/c/f%3A/"}});
    const QVTLTFSFileItem& folder = at(*tree, "x%3Ay/c");
    Names fromTree;
    describe(folder, fromTree);
    Names fromSnapshot;
    describe(CatalogSnapshot(folder).root(), fromSnapshot);
    EXPECT_EQ(fromSnapshot, fromTree);
}

} // namespace
} // namespace orvane::test
