#include "tests/content/Trees.h"

#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

using enum QVTLTFSDuplicateType;

/// Compares two trees and names the state of the source's first item.
struct Case {
    const char* what;
    std::vector<Leaf> source;
    std::vector<Leaf> destination;
    QVTLTFSDuplicateType expected;
};

const std::vector<Case> kBothDirections = {
    {"identical", {{"a", 5, 10}}, {{"a", 5, 10}}, Identical},
    {"a byte more", {{"a", 6, 10}}, {{"a", 5, 10}}, SizeDiffers},
    {"a second later", {{"a", 6, 11}}, {{"a", 5, 10}}, Newer},
    {"a second earlier", {{"a", 5, 9}}, {{"a", 5, 10}}, Older},
    {"other case", {{"A"}}, {{"a"}}, None},
    {"decomposed source", {{"e\u0301/e\u0301"}}, {{"é/é"}}, FolderIdentical},
    {"decomposed destination", {{"é"}}, {{"e\u0301"}}, Identical},
    {"more at the destination", {{"d/a"}}, {{"d/b"}, {"d/a"}}, FolderIdentical},
    {"more at the source", {{"d/a"}, {"d/b"}}, {{"d/a"}}, None},
    {"empty file on empty folder", {{"x"}}, {{"x/"}}, SizeDiffers},
    {"file on folder", {{"x"}}, {{"x/a"}}, SizeDiffers},
    {"empty folder on empty file", {{"x/"}}, {{"x"}}, SizeDiffers},
    {"folder on file", {{"x/a"}}, {{"x"}}, SizeDiffers},
    {"empty folder on fuller folder", {{"x/", 0, 1}}, {{"x/a", 0, 2}}, None},
};

void retrieve(Item& tape, Item& disk, bool fullPath)
{
    if (fullPath)
        tape.findDuplicatesInContentsOfFullPathOfDiskFileItem(disk);
    else
        tape.findDuplicatesInContentsOfDiskFileItem(disk);
    tape.reverseEnumerateParentsAndSetDuplicateState();
}

TEST(Duplicates, Archive)
{
    auto cases = kBothDirections;
    cases.insert(cases.end(),
                 {
                     {"encoded on tape", {{"a:b/100%"}}, {{"a%3Ab/100%25"}}, FolderIdentical},
                     {"empty folder", {{"x/"}}, {{"x/"}}, None},
                     {"holds an empty folder", {{"d/a"}, {"d/x/"}}, {{"d/a"}, {"d/x/"}}, None},
                 });
    for (const auto& [what, source, destination, expected] : cases) {
        const auto disk = diskTree(source);
        disk->children()[0]->findDuplicatesInContentsOfTapeFileItem(*tapeTree(destination));
        EXPECT_EQ(disk->children()[0]->duplicateType(), expected) << what;
    }
}

TEST(Duplicates, RetrieveOfAWholeTape)
{
    auto cases = kBothDirections;
    cases.insert(cases.end(), {
                                  {"our encoding", {{"a%3Ab"}}, {{"a:b"}}, Identical},
                                  {"bare percent sign", {{"100%"}}, {{"100%"}}, Identical},
                                  {"bare colon", {{"d/a:b"}}, {{"d/a:b"}}, FolderIdentical},
                                  {"foreign escape", {{"a%20b"}}, {{"a b"}}, None},
                              });
    for (const bool fullPath : {false, true}) {
        for (const auto& [what, source, destination, expected] : cases) {
            const auto tape = tapeTree(source);
            retrieve(*tape, *diskTree(destination), fullPath);
            EXPECT_EQ(tape->children()[0]->duplicateType(), expected)
                << what << ", full path " << fullPath;
        }
    }
}

TEST(Duplicates, RetrieveComparesOnlyTheSelectionAndWhereItLands)
{
    for (const bool fullPath : {false, true}) {
        const auto tape = tapeTree({{"d/on", 1, 5}, {"d/off"}, {"d/sub/a"}});
        const auto disk = diskTree({{"on", 1, 5}, {"off"}, {"sub/a"}, {"d/on", 1, 4}, {"d/off"}});
        at(*tape, "d/off").deselect();
        retrieve(*tape, *disk, fullPath);

        EXPECT_EQ(at(*tape, "d/on").duplicateType(), fullPath ? Newer : Identical);
        EXPECT_EQ(at(*disk, "on").duplicateType(), fullPath ? None : Identical);
        EXPECT_EQ(at(*tape, "d/off").duplicateType(), None);
        EXPECT_EQ(tape->duplicateCount(), fullPath ? 0U : 2U);
    }
}

TEST(Duplicates, UnreadableAndAlreadyPlannedItemsAreNeverSkipped)
{
    const std::vector<Leaf> leaves = {{"unreadable/"}, {"planned"}};
    const auto source = tapeTree(leaves);
    at(*source, "unreadable").setErrorNumber(EIO);
    at(*source, "planned").addToSpanningPart();

    retrieve(*source, *diskTree(leaves), false);
    at(*source, "planned").findDuplicatesInContentsOfTapeFileItem(*tapeTree(leaves));
    EXPECT_EQ(source->duplicateCount(), 0U);
}

} // namespace
} // namespace orvane::test
