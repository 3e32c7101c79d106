#include "tests/content/Trees.h"

#include "tests/support/Testing.h"

#include <random>

namespace orvane::test {
namespace {

class Stub : public Item {
public:
    using Item::Item;
    bool isStub() const override { return true; }
    ControlState controlState() const override
    {
        const auto state = Item::controlState();
        return state == ControlState::On && hasChildren() ? ControlState::Mixed : state;
    }
};

/// Checks a subtree's states and totals against its leaves.
void expectConsistent(Item& item)
{
    std::uint64_t leaves = 0;
    std::uint64_t on = 0;
    std::uint64_t bytes = 0;
    item.enumerateLeaves([&](auto& leaf, bool&) {
        const bool isOn = static_cast<Item&>(leaf).controlState() == ControlState::On;
        ++leaves;
        on += isOn ? 1 : 0;
        bytes += isOn ? leaf.size() : 0;
    });
    const auto partly = on == 0 ? ControlState::Off : ControlState::Mixed;
    EXPECT_EQ(item.controlState(), on == leaves ? ControlState::On : partly) << item.path();
    EXPECT_EQ(item.amountOfSelectedChildren(), on) << item.path();
    EXPECT_EQ(item.selectedSize(), bytes) << item.path();
    for (auto* child : item.children())
        expectConsistent(*child);
}

TEST(Selection, StatesAndTotalsFollowAnySeriesOfClicks)
{
    const auto root =
        tapeTree({{"a/b/c", 1}, {"a/b/d", 2}, {"a/e", 4}, {"f/g/h", 8}, {"i", 16}, {"j/"}});
    std::vector<Item*> items;
    root->enumerate([&](auto& item) { items.push_back(static_cast<Item*>(&item)); });
    int changes = 0;
    root->setControlStateChangedBlock([&] { ++changes; });

    std::minstd_rand random;
    for (int click = 1; click <= 300 && !HasFailure(); ++click) {
        Item& item = *items[random() % items.size()];
        item.userChangeState(item.controlState() == ControlState::On ? ControlState::Off
                                                                     : ControlState::On);
        EXPECT_EQ(changes, click);
        expectConsistent(*root);
    }
}

TEST(Selection, ListsAndDescribesWhatIsSelected)
{
    const auto root = tapeTree({{"A/x"}, {"A/y"}, {"B/z"}, {"C/v%3A"}, {"C/w"}});
    EXPECT_EQ(root->selectionDescription(), std::nullopt);
    root->deselect();
    EXPECT_EQ(root->selectionDescription(), std::nullopt);
    at(*root, "C/v%3A").select();
    EXPECT_EQ(root->selectionDescription(), "v:");
    at(*root, "A").select();
    at(*root, "B").select();
    EXPECT_EQ(root->selectionDescription(), "2 folders & 1 file");
    EXPECT_EQ(pathsOf(root->selection()), (Names{"A", "B", "C/v:"}));
    EXPECT_EQ(pathsOf(root->flatSelection()), (Names{"A/x", "A/y", "B/z", "C/v:"}));

    Names landings;
    root->sortAlphaNumerically();
    root->enumerateSortedSelectable(
        [&](Item& item, bool&) { landings.push_back(item.encodedSelectedPath()); });
    EXPECT_EQ(landings, (Names{"A/x", "A/y", "B/z", "v:"}));
}

TEST(Selection, SelectsByWholePathComponents)
{
    for (const auto& [path, selected] : std::vector<std::pair<std::string, Names>>{
             {"/m/12/3/a", {"3/a"}},
             {"/m/12", {""}},
             {"/m/12/", {""}},
             {"m/12", {""}},
             {"/m//12/./", {""}},
             {"/m/123/a", {}},
             {"/m/12/3/A", {}},
             {"/m", {}},
             {"", {}},
         }) {
        const auto root = tapeTree({{"3/a"}, {"3/b"}, {"c"}});
        root->deselect();
        EXPECT_EQ(at(*root, "c").updateSelectionWithPath(path), !selected.empty()) << path;
        EXPECT_EQ(pathsOf(root->selection()), selected) << path;
    }
}

TEST(Selection, AFolderPickedAsDestinationStaysTheSelectionEvenAsOnlyChild)
{
    const auto root = tapeTree({{"a/b/c"}});
    root->deselect();
    at(*root, "a/b").selectAsFolder();
    EXPECT_EQ(pathsOf(root->selection()), Names{"a/b"});
    EXPECT_EQ(root->amountOfSelectedChildren(), 0U);
}

TEST(Selection, CountsAStubByItsOwnRuleAndForgetsItWhenRemoved)
{
    const auto root = tapeTree({{"d/a"}});
    Item& folder = at(*root, "d");
    auto* stub = folder.addChild(std::make_unique<Stub>("new", "", &folder));
    stub->addChild(std::make_unique<Stub>("inner", "", stub));
    folder.parentChangeState();
    EXPECT_EQ(root->controlState(), ControlState::Mixed);

    root->cleanupFileItemStubs();
    folder.parentChangeState();
    EXPECT_EQ(pathsOf(folder.children()), Names{"d/a"});
    expectConsistent(*root);
}

TEST(Selection, IconsComeFromTheExtension)
{
    const auto root = tapeTree({{"clip.MOV"}, {"folder.mov/"}});
    EXPECT_EQ(at(*root, "clip.MOV").iconName(), "video-x-generic");
    EXPECT_EQ(at(*root, "folder.mov").iconName(), "folder");
}

} // namespace
} // namespace orvane::test
