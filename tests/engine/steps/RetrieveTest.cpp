#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tests/engine/steps/StepsFixture.h"

#include <unistd.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;

struct Placement {
    const char* name;
    bool keepsFullPaths;
    TransferRig::Paths selection;
    std::string landing; ///< Where the tape's folder Shoot/Day lands in the destination.
};

class RetrieveOntoExistingItems : public StepsFixture,
                                  public testing::WithParamInterface<Placement> {};

TEST_P(RetrieveOntoExistingItems, LosesNoEarlierByteAndWritesNothingOutside)
{
    Files tape{{"Shoot/Day/clip.mov", "new"},
               {"Shoot/Day/folder", "a file"},
               {"Shoot/Day/link", "not a link"},
               {"Shoot/Day/linked/victim", "attack"},
               {"Shoot/Day/empty/", ""},
               {"Shoot/Day/file/inside", "blocked"},
               {"Shoot/Day/%2E%2E/%2E%2E/up", "dots"},
               {"Shoot/Day/..%2F..%2F..%2Fout", "slashes"},
               {"Shoot/Day/nul%00", "nul"}};
    if (!GetParam().selection.empty())
        tape["Shoot/not selected"] = "other";
    preferences::setRetrieveWithFullPath(GetParam().keepsFullPaths);
    startWithTape(tape);

    const std::string day = "target/" + GetParam().landing + '/';
    const std::string victim = destination.write("outside/victim", "untouched");
    aged(destination.write(day + "clip.mov", "a much longer earlier version"));
    aged(parentPath(destination.write(day + "folder/kept", "in a folder")));
    aged(parentPath(destination.write(day + "empty/kept", "stays put")));
    destination.write(day + "file", "in the way");
    ASSERT_EQ(::symlink(victim.c_str(), (destination / (day + "link")).c_str()), 0);
    ASSERT_EQ(::symlink(parentPath(victim).c_str(), (destination / (day + "linked")).c_str()), 0);
    aged(destination / (day + "link"));

    const auto& transfer =
        rig().finish(rig().queueRetrieve(GetParam().selection, destination / "target"));

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_THAT(listed(transfer, "Failed items"),
                ElementsAre(GetParam().landing + "/file/inside: Not a directory",
                            GetParam().landing + "/linked/victim: Not a directory"));
    EXPECT_EQ(filesIn(destination.path()),
              (Files{{"outside/victim", "untouched"},
                     {day + "clip.mov", "new"},
                     {day + setAside("clip", ".mov"), "a much longer earlier version"},
                     {day + "folder", "a file"},
                     {day + setAside("folder") + "/kept", "in a folder"},
                     {day + "link", "not a link"},
                     {day + setAside("link"), "-> " + victim},
                     {day + "linked", "-> " + parentPath(victim)},
                     {day + "empty/kept", "stays put"},
                     {day + "file", "in the way"},
                     {day + "%2E%2E/%2E%2E/up", "dots"},
                     {day + "..%2F..%2F..%2Fout", "slashes"},
                     {day + "nul%00", "nul"},
                     // Each earlier item is hidden where it was set aside.
                     {day + ".hidden", setAside("clip", ".mov") + '\n' + setAside("folder") + '\n'
                                           + setAside("link") + '\n'}}));
    const std::string landing = GetParam().landing + '/';
    EXPECT_THAT(
        listed(transfer, "Items set aside (what was there before, kept beside the new item)"),
        ElementsAre(landing + "clip.mov -> " + setAside("clip", ".mov"),
                    landing + "folder -> " + setAside("folder"),
                    landing + "link -> " + setAside("link")));
}

INSTANTIATE_TEST_SUITE_P(Engine, RetrieveOntoExistingItems,
                         testing::Values(Placement{"Folder", false, {"Shoot/Day"}, "Day"},
                                         Placement{"FullPath", true, {"Shoot/Day"}, "Shoot/Day"},
                                         Placement{"WholeTape", false, {}, "Shoot/Day"}),
                         [](const auto& test) { return test.param.name; });

using Retrieve = StepsFixture;

TEST_F(Retrieve, KeepsThePathSettingThatItWasQueuedWith)
{
    startWithTape({{"Shoot/Day/clip.mov", "clip"}});
    preferences::setRetrieveWithFullPath(true);
    ASSERT_EQ(retrieve({"Shoot/Day"}).state, State::Success);

    auto& repeated = rig().queueRetrieve({"Shoot/Day"}, destination.path());
    preferences::setRetrieveWithFullPath(false);

    EXPECT_EQ(rig().finish(repeated).detail, "Already transferred.");
    EXPECT_EQ(filesIn(destination.path()), (Files{{"Shoot/Day/clip.mov", "clip"}}));
}

TEST_F(Retrieve, LeavesAnItemAloneThatAppearedAfterThePlan)
{
    startWithTape({{"a.mov", "a"}, {"b.mov", "b"}});
    library().inject(kTape, {.effect = sim::Effect::Pause, .operation = sim::Operation::Read});

    auto& transfer = rig().queueRetrieve({}, destination.path());
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    destination.write("b.mov", "the user's own");
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Warnings);
    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("b.mov: File exists"));
    EXPECT_EQ(filesIn(destination.path()), (Files{{"a.mov", "a"}, {"b.mov", "the user's own"}}));
}

TEST_F(Retrieve, ReportsASelectedItemThatLeftTheTapeWhileItWaited)
{
    startWithTape({{"a.mov", "a"}, {"Day/b.mov", "b"}, {"Day/c.mov", "c"}});
    auto& transfer = rig().queueRetrieve({"a.mov", "Day/b.mov"}, destination.path());

    // As a new index pass would find the tape.
    auto* day = rig().drive()->rootFileItem()->childWithName("Day");
    day->removeChildren({day->childWithName("b.mov")});

    EXPECT_EQ(rig().finish(transfer).state, State::Warnings);
    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("b.mov: No such file or directory"));
    EXPECT_EQ(filesIn(destination.path()), (Files{{"a.mov", "a"}}));
}

TEST_F(Retrieve, FailsAnItemWhoseLinkTargetCannotBeRead)
{
    startWithTape({{"a.mov", "a"}});
    ASSERT_EQ(::symlink("a.mov", (source / "link").c_str()), 0);
    archive({source / "link"});
    library().failPath(kTape, "link", sim::Operation::Stat);

    const auto& transfer = retrieve();

    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("link: Input/output error"));
    EXPECT_EQ(filesIn(destination.path()), (Files{{"a.mov", "a"}}));
}

TEST_F(Retrieve, ReportsAFolderThatTheTapeCouldNotList)
{
    start({.drives = {{}},
           .cartridges = {{.barcode = kTape, .place = sim::onShelf(), .volumeName = "Demo"}}});
    library().addFiles(kTape, {{"a.mov", "a"}, {"Day/b.mov", "b"}});
    library().failPath(kTape, "Day", sim::Operation::List);
    rig().changeTape(kTape);

    const auto& transfer = retrieve();

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("Day: Input/output error"));
    EXPECT_EQ(filesIn(destination.path()), (Files{{"a.mov", "a"}}));
}

TEST_F(Retrieve, AFileThatCannotBeReadFailsAloneAndTheRestIsVerified)
{
    startWithTape({{"a.mov", randomBytes(4 * kMebibyte)}, {"b.mov", "b"}, {"c.mov", "c"}});
    aged(destination.write("a.mov", "old"));
    library().failPath(kTape, "a.mov", sim::Operation::Read);

    const auto& transfer = retrieve();

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_EQ(transfer.detail, "1 of 3 items failed");
    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("a.mov: The file could not be read"));
    EXPECT_THAT(transfer.states, testing::Contains(State::Verifying));
    EXPECT_THAT(transfer.pathsIn("Transferred items"), testing::IsSupersetOf({"b.mov", "c.mov"}));
    EXPECT_EQ(filesIn(destination.path()),
              (Files{{"a.mov", "old"}, {"b.mov", "b"}, {"c.mov", "c"}}));
    EXPECT_EQ(transfer.hashedFiles().size(), 2);
}

TEST_F(Retrieve, ATapeThatGoesAwayStopsIt)
{
    startWithTape({{"a.mov", randomBytes(4 * kMebibyte)}, {"b.mov", "b"}});
    aged(destination.write("a.mov", "old"));
    library().inject(kTape, {.effect = sim::Effect::Kill,
                             .operation = sim::Operation::Read,
                             .afterBytes = 3 * kMebibyte});

    const auto& transfer = retrieve();

    EXPECT_EQ(transfer.state, State::Failed);
    EXPECT_THAT(transfer.states, testing::Not(testing::Contains(State::Verifying)));
    EXPECT_EQ(filesIn(destination.path()), (Files{{"a.mov", "old"}}));
}

TEST_F(Retrieve, CopiesNothingWhenTheSelectionExceedsTheDisk)
{
    // A second, small tape stands in for a disk that is nearly full.
    start({.drives = {{}, {}},
           .cartridges = {{.barcode = kTape, .volumeName = "Demo"},
                          {.barcode = "SIM002L8",
                           .place = sim::inDrive(1),
                           .volumeName = "Small",
                           .capacity = 4 * kMebibyte}}});
    library().addFiles(kTape, {{"a.txt", "fits"}, {"b.mov", std::string(5 * kMebibyte, 'x')}});
    rig().changeTape(kTape);
    const std::string disk = rig().drive(1)->mountPath();

    const auto& transfer = rig().finish(rig().queueRetrieve({}, disk));

    EXPECT_EQ(transfer.state, State::CancelledWithReason);
    EXPECT_EQ(rig().takeWarning().error.reason, "Source does not fit.");
    EXPECT_EQ(filesIn(disk), Files());
}

TEST_F(Retrieve, SkipsOnlyWhenAskedAndKnowsWhatItHasBrought)
{
    preferences::setSkipItemsPathExtensions("tmp");
    startWithTape({{"Day/cache.tmp", "cache"}, {"Day/clip.mov", "clip"}, {"Day/empty/", ""}});

    preferences::setAlsoSkipWhenRetrieving(true);
    EXPECT_THAT(listed(retrieve(), "Skipped items"), ElementsAre(onTape("Day/cache.tmp")));
    EXPECT_EQ(filesIn(destination.path()), (Files{{"Day/clip.mov", "clip"}}));
    aged(destination / "Day/empty");
    EXPECT_EQ(retrieve().detail, "Already transferred.");

    preferences::setAlsoSkipWhenRetrieving(false);
    EXPECT_THAT(listed(retrieve(), "Transferred items"), ElementsAre("Day/cache.tmp", "Day/empty"));
}

TEST_F(Retrieve, GivesBackTheNamesOfATapeWrittenElsewhere)
{
    startWithTape({{"Report%20Final.pdf", "spaces"},
                   {"100%41.txt", "percent"},
                   {"a%3Ab.txt", "escaped colon"},
                   {"a:b.txt", "colon"},
                   {"x%3Fy%25.txt", "as this program writes"}});

    const auto& transfer = retrieve();

    EXPECT_EQ(transfer.state, State::Success);
    EXPECT_EQ(filesIn(destination.path()), (Files{{"Report%20Final.pdf", "spaces"},
                                                  {"100%41.txt", "percent"},
                                                  {"a%3Ab.txt", "escaped colon"},
                                                  {"a:b.txt", "colon"},
                                                  {"x?y%.txt", "as this program writes"}}));
}

TEST_F(Retrieve, SetsAnEarlierFileWithALongNameAsideUnderAShorterOne)
{
    // 255 bytes, which is all that the disk takes; 155 characters, so the tape keeps it whole.
    std::string accents;
    for (int count = 0; count < 100; ++count)
        accents += "\u00e9";
    const std::string clip = std::string(51, 'z') + accents + ".mov";
    startWithTape({{"Day/" + clip, "from the tape"}});
    aged(destination.write("Day/" + clip, "earlier"));

    const auto& transfer = retrieve({"Day"});

    EXPECT_EQ(transfer.state, State::Success) << transfer.log.toStdString();
    const std::string kept = std::string(51, 'z') + accents.substr(0, 92 * 2);
    EXPECT_EQ(filesIn(destination.path()), (Files{{"Day/" + clip, "from the tape"},
                                                  {"Day/" + setAside(kept, ".mov"), "earlier"},
                                                  {"Day/.hidden", setAside(kept, ".mov") + '\n'}}));
}

} // namespace
} // namespace orvane::test
