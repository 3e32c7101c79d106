#include "engine/record/QVLDiskFolder.h"
#include "engine/steps/QVLCopyOperation.h"
#include "tests/engine/steps/StepsFixture.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace orvane::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// Makes permissions count even for root, in this thread and those that it starts meanwhile.
class WithoutPrivileges {
public:
    WithoutPrivileges()
    {
        ::syscall(SYS_capget, &m_header, m_earlier.data());
        auto reduced = m_earlier;
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, reduced.data());
    }
    ~WithoutPrivileges() { ::syscall(SYS_capset, &m_header, m_earlier.data()); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> m_earlier{};
};

std::string repeated(std::string_view text, int count)
{
    std::string result;
    for (int time = 0; time < count; ++time)
        result += text;
    return result;
}

using Archive = StepsFixture;

TEST_F(Archive, RepeatingItBringsOnlyWhatIsNewAndKeepsTheOldVersion)
{
    aged(source.write("Day/clip.mov", "first cut"));
    aged(source.write("Day/.notes", "first notes"));
    source.write("Day/cafe\u0301 50%.txt", "same");
    ASSERT_TRUE(createDirectories(source / "Day/empty"));
    startWithTape({{"Day/" + setAside("clip", ".mov"), "name taken"}});
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);

    const auto& repeated = archive({source / "Day"});
    EXPECT_EQ(repeated.state, State::CancelledWithReason);
    EXPECT_EQ(repeated.detail, "Already transferred.");

    source.write("Day/no bytes");
    EXPECT_EQ(archive({source / "Day"}).state, State::Success);

    source.write("Day/clip.mov", "cut");
    source.write("Day/.notes", "notes");
    const auto& changed = archive({source / "Day"});

    EXPECT_EQ(changed.state, State::Success);
    // The log names each by its source, the tape composes the accent.
    EXPECT_THAT(listed(changed, "Duplicate items"),
                ElementsAre("Day/cafe\u0301 50%.txt", "Day/no bytes"));
    EXPECT_THAT(listed(changed, "Items set aside"),
                UnorderedElementsAre("Day/clip.mov -> " + setAside("clip", " 2.mov"),
                                     "Day/.notes -> " + setAside(".notes")));
    EXPECT_FALSE(changed.log.contains("Earlier copy:"));
    EXPECT_EQ(library().storedFiles(kTape),
              (Files{{"Day/clip.mov", "cut"},
                     {"Day/" + setAside("clip", ".mov"), "name taken"},
                     {"Day/" + setAside("clip", " 2.mov"), "first cut"},
                     {"Day/.notes", "notes"},
                     {"Day/" + setAside(".notes"), "first notes"},
                     {"Day/caf\u00e9 50%25.txt", "same"},
                     {"Day/no bytes", ""}}));
}

TEST_F(Archive, AFileThatLeftTheTapeSinceItWasIndexedIsNoDuplicate)
{
    for (const char* name : {"Day/cut.mov", "Day/kept.mov", "Day/removed.mov"})
        aged(source.write(name, "frames"));
    startWithTape();
    archive({source / "Day"});
    ASSERT_EQ(::unlink(onTape("Day/removed.mov").c_str()), 0);
    ASSERT_EQ(::truncate(onTape("Day/cut.mov").c_str(), 1), 0);

    const auto& repeated = archive({source / "Day"});

    EXPECT_EQ(repeated.state, State::Success);
    EXPECT_THAT(listed(repeated, "Transferred items"),
                ElementsAre("Day/cut.mov", "Day/removed.mov"));
}

TEST_F(Archive, AnAttributeThatIsTooLargeForTheTapeDoesNotFailItsFile)
{
    const auto clip = source.write("clip.mov", "clip");
    REQUIRE_FACILITY(::setxattr(clip.c_str(), "user.note", "x", 1, 0) == 0, "user attributes");
    startWithTape();
    // The first change is the mark that the copy has yet to be read back.
    library().inject(
        kTape, {.effect = sim::Effect::NoSpace, .operation = sim::Operation::Change, .nth = 2});

    EXPECT_EQ(archive({clip}).state, State::Success);
    EXPECT_TRUE(library().faultFired(kTape));
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"clip.mov", "clip"}}));
}

TEST_F(Archive, NamesEveryItemThatCouldNotBeCopiedAndCopiesTheRest)
{
    // More files than are read ahead, so that the last ones are still unopened during the pause.
    constexpr std::size_t goodFiles = 40;
    for (std::size_t number = 0; number < goodFiles; ++number)
        source.write("Day/a" + std::to_string(number), "good");
    source.write("Day/bad\xE9name", "latin");
    // 100 bytes on disk, but 300 characters once encoded for the tape.
    const std::string colons(100, ':');
    source.write("Day/" + colons, "colons");
    source.write("Day/locked/secret", "secret");
    source.write("Day/shrinks", "long enough");
    source.write("Day/swells", "short");
    source.write("Day/vanishes", "here");
    ASSERT_EQ(::mkfifo((source / "Day/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::chmod((source / "Day/locked").c_str(), 0), 0);
    const auto unlock = qScopeGuard([&] { ::chmod((source / "Day/locked").c_str(), 0700); });
    startWithTape();
    library().failAfterWriting(kTape, 1, sim::Effect::Pause);

    const WithoutPrivileges ordinaryUser;
    auto& transfer = rig().queueArchive({source / "Day", source / "gone"});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    source.write("Day/shrinks", "less");
    source.write("Day/swells", "longer than it was");
    ::unlink((source / "Day/vanishes").c_str());
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Warnings);
    EXPECT_THAT(listed(transfer, "Failed items"),
                UnorderedElementsAre(
                    "gone: No such file or directory", "Day/bad\\xE9name: Invalid argument",
                    "Day/" + colons + ": File name too long", "Day/fifo: Operation not supported",
                    "Day/locked: Permission denied",
                    "Day/shrinks: File changed size during the transfer",
                    "Day/swells: File changed size during the transfer",
                    "Day/vanishes: No such file or directory"));
    EXPECT_EQ(listed(transfer, "Transferred items").size(), goodFiles);
    EXPECT_EQ(filesIn(onTape("")).size(), goodFiles);
}

TEST_F(Archive, OfTwoItemsWithOneDestinationTheLaterFails)
{
    aged(source.write("card1/DCIM/a.jpg", "old"));
    startWithTape();
    ASSERT_EQ(archive({source / "card1/DCIM"}).state, State::Success);
    source.write("card1/DCIM/a.jpg", "first card");
    source.write("card2/DCIM/a.jpg", "the second card");
    source.write("card2/DCIM/b.jpg", "merges");

    const auto& transfer = archive({source / "card1/DCIM", source / "card2/DCIM"});

    EXPECT_EQ(transfer.state, State::Warnings);
    EXPECT_THAT(listed(transfer, "Failed items"),
                ElementsAre("DCIM/a.jpg: another item has the same name on the tape: "
                            + (source / "card1/DCIM/a.jpg") + " took it"));
    EXPECT_EQ(
        filesIn(onTape("DCIM")),
        (Files{{"a.jpg", "first card"}, {setAside("a", ".jpg"), "old"}, {"b.jpg", "merges"}}));
}

TEST_F(Archive, AFailedCloseFailsTheItemAndBringsTheOldVersionBack)
{
    const auto clip = aged(source.write("clip.mov", "old"));
    startWithTape();
    ASSERT_EQ(archive({clip}).state, State::Success);
    source.write("clip.mov", "newer");
    library().failPath(kTape, "clip.mov", sim::Operation::Close);

    const auto& transfer = archive({clip});

    library().clearFaults();
    EXPECT_EQ(transfer.state, State::Failed);
    EXPECT_EQ(transfer.detail, "No item arrived; 1 failed");
    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("clip.mov: Could not write data"));
    EXPECT_EQ(filesIn(onTape("")), (Files{{"clip.mov", "old"}}));
}

TEST_F(Archive, StopsWhenTheSourceIsGone)
{
    // More files than are read ahead, so that the last ones are still unopened during the pause.
    for (int number = 0; number < 40; ++number)
        source.write("Card/a" + std::to_string(number), "good");
    startWithTape();
    library().failAfterWriting(kTape, 1, sim::Effect::Pause);

    auto& transfer = rig().queueArchive({source / "Card"});
    ASSERT_TRUE(waitUntil([&] { return library().faultFired(kTape); }));
    ASSERT_TRUE(succeeded(removeRecursively(source / "Card")));
    library().clearFaults();

    EXPECT_EQ(rig().finish(transfer).state, State::Failed);
    EXPECT_EQ(transfer.detail, "Lost connection to Source");
    EXPECT_THAT(listed(transfer, "Failed items"),
                Contains("Card/a39: Copy process did not reach this file."));
}

TEST_F(Archive, StopsAtAFullTapeAndFailsWithWhatIsOnIt)
{
    Paths clips;
    for (int clip = 0; clip < 6; ++clip)
        clips.push_back(source.write("clip" + std::to_string(clip), randomBytes(kMebibyte, clip)));
    startWithTape();
    // The tape fills before its free space said it would.
    library().failAfterWriting(kTape, kMebibyte * 5 / 2, sim::Effect::NoSpace);

    const auto& transfer = archive(clips);

    EXPECT_EQ(transfer.state, State::Failed);
    EXPECT_EQ(transfer.detail, "The tape is full. Items of this archive on it: 2.");
    EXPECT_EQ(transfer.itemsArchived(), 2);
    EXPECT_EQ(transfer.pathsIn("Transferred items"), (Paths{"clip0", "clip1"}));
    EXPECT_THAT(listed(transfer, "Failed items"),
                ElementsAre("clip2: No space left on device", "clip3: No space left on device",
                            "clip4: No space left on device", "clip5: No space left on device"));
    EXPECT_EQ(transfer.hashedFiles(), (Paths{"clip0", "clip1"}));
    EXPECT_EQ(filesIn(onTape("")).size(), 2);
}

TEST_F(Archive, FailsWhenNothingArrivedAndSaysHowManyFailedWhenSomeDid)
{
    startWithTape();
    library().failPath(kTape, "b.mov", sim::Operation::Close);

    const auto& some = archive({source.write("a.mov", "a"), source.write("b.mov", "b")});
    EXPECT_EQ(some.state, State::Warnings);
    EXPECT_EQ(some.detail, "1 of 2 items failed");

    const auto& none = archive({source.write("b.mov", "b")});
    EXPECT_EQ(none.state, State::Failed);
    EXPECT_EQ(none.detail, "No item arrived; 1 failed");
    EXPECT_EQ(none.itemsArchived(), 0);
    EXPECT_THAT(none.hashedFiles(), testing::IsEmpty());
}

TEST_F(Archive, FailsOnlyWhenTheTapeHoldsNoneOfItsItems)
{
    aged(source.write("Day/a.mov", "a"));
    aged(source.write("Day/b.mov", "b"));
    startWithTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);
    // Names too long for the tape once escaped, beside items that are there already.
    source.write("Day/" + std::string(90, ':'), "one");
    source.write("Day/" + std::string(100, '*'), "two");

    const auto& repeated = archive({source / "Day"});

    EXPECT_EQ(repeated.state, State::Warnings);
    EXPECT_EQ(repeated.detail, "2 of 4 items failed");
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"Day/a.mov", "a"}, {"Day/b.mov", "b"}}));
}

TEST_F(Archive, StopsWhenTheTapeTurnsReadOnly)
{
    const Paths files{source.write("a.mov", randomBytes(2 * kMebibyte)),
                      source.write("b.mov", "b")};
    startWithTape();
    library().failAfterWriting(kTape, kMebibyte, sim::Effect::ReadOnly);

    const auto& transfer = archive(files);

    EXPECT_EQ(transfer.state, State::Failed);
    // A tape that turned read-only cannot take an index either.
    EXPECT_TRUE(transfer.detail.startsWith("Tape changed to read-only by LTFS; "));
    EXPECT_THAT(listed(transfer, "Failed items"),
                ElementsAre("a.mov: Read-only file system",
                            "b.mov: Copy process did not reach this file."));
}

TEST_F(Archive, SaysThatAWriteProtectedTapeIsWriteProtected)
{
    start({.drives = {{}},
           .cartridges = {{.barcode = kTape,
                           .place = sim::inDrive(),
                           .volumeName = "Demo",
                           .writeProtected = true}}});
    rig().mount();

    const auto& transfer = archive({source.write("a.mov", "a")});

    EXPECT_EQ(transfer.state, State::Failed);
    // Nothing reached it, so no index of it is missing either.
    EXPECT_EQ(transfer.detail, "The tape is write-protected");
    EXPECT_TRUE(transfer.log.contains("Reason:                  The tape is write-protected\n"));
    EXPECT_THAT(listed(transfer, "Failed items"), ElementsAre("a.mov: Read-only file system"));
}

TEST_F(Archive, FailsWhenItsFolderCannotBeMadeOnTheTape)
{
    startWithTape();
    ASSERT_EQ(::symlink(destination.path().c_str(), onTape("way out").c_str()), 0);

    const auto& transfer = archive({source.write("a.mov", "a")}, "way out/Day");

    EXPECT_EQ(transfer.state, State::Failed);
    EXPECT_EQ(transfer.detail, "Couldn't create a root directory on the destination.");
    EXPECT_EQ(rig().warningCount(), 1);
    EXPECT_THAT(*listDirectory(destination.path()), IsEmpty());
}

TEST_F(Archive, ListsWhatItSkipsButNeverSkipsForAFolderAboveTheSelection)
{
    preferences::setSkipItemsPathExtensions("tmp");
    const auto cache = source.write(".Trashes/Day/cache.TMP", "skipped");
    source.write(".Trashes/Day/clip.mov", "kept");
    source.write(".Trashes/Day/only clutter/.DS_Store");
    startWithTape({{"earlier", "tape"}});
    EXPECT_EQ(archive({cache}).detail, "Transfer is empty.");
    const std::string mounts = QVTLTODriveManager::mountsPath();

    const auto& transfer = archive({source / ".Trashes/Day", mounts});

    EXPECT_EQ(transfer.state, State::Success);
    EXPECT_THAT(listed(transfer, "Skipped items"), UnorderedElementsAre(cache, mounts));
    EXPECT_THAT(listed(transfer, "Transferred items"),
                ElementsAre("Day/clip.mov", "Day/only clutter"));
    EXPECT_THAT(*readFile(transfer.hashListPath), testing::HasSubstr("<file>Day/clip.mov</file>"));
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"Day/clip.mov", "kept"}, {"earlier", "tape"}}));
}

TEST_F(Archive, ASourceFitsUpToTheLastFreeByte)
{
    start(sim::LibraryDescription::singleDrive({.barcode = kTape,
                                                .place = sim::inDrive(),
                                                .volumeName = "Small",
                                                .capacity = 16 * kMebibyte}));
    const auto freeBytes = static_cast<off_t>(rig().drive()->freeSizeInBytes());
    const auto clip = source.write("clip.mov");

    ASSERT_EQ(::truncate(clip.c_str(), freeBytes + 1), 0);
    EXPECT_EQ(archive({clip}).detail, "Source does not fit.");
    ASSERT_EQ(::truncate(clip.c_str(), freeBytes), 0);
    EXPECT_THAT(archive({clip}).states, testing::Contains(State::Verifying));
}

TEST_F(Archive, AttributesModesAndTimesComeBackFromTheTape)
{
    const auto setAttribute = [](const std::string& path, const char* name,
                                 std::string_view value) {
        return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
    };
    const auto clip = source.write("Day/clip.mov", "clip");
    source.write("Day/notes.txt", "notes");
    source.write("Day/Scene/take.mov", "take");
    ASSERT_TRUE(createDirectories(source / "Day/Empty"));
    REQUIRE_FACILITY(setAttribute(clip, "user.scene", "12A"), "Extended attributes");
    ASSERT_TRUE(setAttribute(clip, "user.ltfs.volumeName", "Hijacked"));
    ASSERT_EQ(::chmod(aged(clip).c_str(), 0444), 0);
    startWithTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);

    const mode_t earlierMask = ::umask(027);
    EXPECT_EQ(retrieve({"Day"}).state, State::Success);
    ::umask(earlierMask);

    const std::string copy = destination / "Day/clip.mov";
    std::string names(64, '\0');
    names.resize(::listxattr(copy.c_str(), names.data(), names.size()));
    EXPECT_THAT(names, testing::HasSubstr("user.scene"));
    EXPECT_THAT(names, testing::Not(testing::HasSubstr("user.ltfs")));
    EXPECT_EQ(linkStatus(copy)->st_mtime, kOldDate);
    EXPECT_EQ(linkStatus(copy)->st_mode & ALLPERMS, 0550);
    EXPECT_EQ(linkStatus(destination / "Day/notes.txt")->st_mode & ALLPERMS, 0750);
    // Folders made on the way are the user's own; a folder of its own takes its source's mode.
    EXPECT_EQ(linkStatus(destination / "Day")->st_mode & ALLPERMS, 0700);
    EXPECT_EQ(linkStatus(destination / "Day/Scene")->st_mode & ALLPERMS, 0700);
    EXPECT_EQ(linkStatus(destination / "Day/Empty")->st_mode & ALLPERMS, 0750);
}

TEST_F(Archive, OfTwoNamesThatTheTapeStoresAlikeTheSecondFailsBeforeTheCopy)
{
    const std::string composed = "caf\u00e9.txt";
    const std::string decomposed = "cafe\u0301.txt";
    source.write("Day/" + composed, "composed");
    source.write("Day/" + decomposed, "decomposed");
    source.write("Day/Sce\u0300ne/a.txt", "a");
    source.write("Day/Sc\u00e8ne/b.txt", "b");
    startWithTape();

    const auto& transfer = archive({source / "Day"});

    EXPECT_EQ(transfer.state, State::Warnings);
    const Files onTape = library().storedFiles(kTape);
    const bool composedFirst = onTape.at("Day/" + composed) == "composed";
    const std::string& held = composedFirst ? composed : decomposed;
    const std::string& failed = composedFirst ? decomposed : composed;
    // Each is named by its own bytes, and the one that failed says which source took its name.
    EXPECT_THAT(listed(transfer, "Failed items"),
                ElementsAre("Day/" + failed + ": another item has the same name on the tape: "
                            + (source / ("Day/" + held)) + " took it; its name has its accents "
                            + (composedFirst ? "composed" : "as separate characters")));
    EXPECT_THAT(
        listed(transfer, "Transferred items"),
        UnorderedElementsAre("Day/" + held, "Day/Sce\u0300ne/a.txt", "Day/Sc\u00e8ne/b.txt"));
    EXPECT_EQ(onTape.at("Day/Sc\u00e8ne/a.txt"), "a");
    EXPECT_EQ(onTape.at("Day/Sc\u00e8ne/b.txt"), "b");
}

TEST_F(Archive, NamesLikeItsOwnEscapesComeBackAndAreFoundAgain)
{
    const Files tree{{"Day/100%3A", "escape"},
                     {"Day/100:", "colon"},
                     {"Day/a%25b", "escaped percent"},
                     {"Day/a%b", "percent"}};
    for (const auto& [path, content] : tree)
        aged(source.write(path, content));
    startWithTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);

    const auto& repeated = archive({source / "Day"});
    EXPECT_EQ(repeated.detail, "Already transferred.") << repeated.log.toStdString();
    const auto& retrieved = retrieve({"Day"});
    EXPECT_EQ(retrieved.state, State::Success);
    EXPECT_EQ(filesIn(destination.path()), tree);

    aged(source.write("Day/100%3A", "changed"));
    const auto& changed = archive({source / "Day"});
    EXPECT_EQ(changed.state, State::Success);
    EXPECT_THAT(listed(changed, "Transferred items"), ElementsAre("Day/100%3A"));
    EXPECT_EQ(library().storedFiles(kTape), (Files{{"Day/100%253A", "changed"},
                                                   {"Day/" + setAside("100%253A"), "escape"},
                                                   {"Day/100%3A", "colon"},
                                                   {"Day/a%2525b", "escaped percent"},
                                                   {"Day/a%25b", "percent"}}));
}

TEST_F(Archive, AChangedFileWithALongNameIsSetAsideUnderAShorterOne)
{
    // 255 bytes on the disk, 244 characters once encoded for the tape.
    const std::string stem = std::string(227, 'z') + repeated("\u00e9", 10);
    const std::string clip = "Day/" + stem + ":.mov";
    const std::string onTape = "Day/" + stem + "%3A.mov";
    aged(source.write(clip, "first"));
    startWithTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);

    // The escape goes whole, then as many letters as leave 255 bytes for the plain name, which a
    // disk takes back.
    for (const std::string content : {"second", "third"}) {
        aged(source.write(clip, content));
        const auto& changed = archive({source / "Day"});
        EXPECT_EQ(changed.state, State::Success) << changed.log.toStdString();
    }

    const std::string kept = "Day/" + std::string(227, 'z');
    const std::string first = kept + repeated("\u00e9", 4) + setAside("", ".mov");
    const std::string second = kept + repeated("\u00e9", 3) + setAside("", " 2.mov");
    EXPECT_EQ(library().storedFiles(kTape),
              (Files{{onTape, "third"}, {first, "first"}, {second, "second"}}));

    const auto& retrieved = retrieve({"Day"});
    EXPECT_EQ(retrieved.state, State::Success) << retrieved.log.toStdString();
    EXPECT_EQ(filesIn(destination.path()),
              (Files{{clip, "third"}, {first, "first"}, {second, "second"}}));
}

/// Folders made by path, which no transfer asks for: on the tape one at a time below the folder
/// that the archive goes to, on a retrieve's disk with all that a record's item needs.
TEST_F(Archive, MakesAFolderByItsPathOnTheEndThatItGoesTo)
{
    startWithTape();
    const auto tape = std::make_shared<QVLDriveFolder>(rig().drive());
    tape->replaceRootFileItemSelectionWithNewPath("Into");
    ASSERT_TRUE(succeeded(createDirectories(onTape("Into"))));
    QVITransferInfo archived(QVLTransferType::Archive, QVLDiskFolder::withPath(source.path()),
                             tape);
    QVLCopyOperation archiving(archived);
    const std::string name = lastPathComponent(source.path());

    EXPECT_FALSE(archiving.createDirectoryForPath(source / "Card/Day", nullptr));
    EXPECT_TRUE(archiving.createDirectoryForPath(source.path(), nullptr));
    EXPECT_TRUE(archiving.createDirectoryForPath(source / "Card", nullptr));
    EXPECT_TRUE(archiving.createDirectoryForPath(source / "Card", nullptr));
    EXPECT_TRUE(isDirectory(onTape("Into/" + name + "/Card")));
    EXPECT_FALSE(itemExists(source / "Card"));

    QVITransferInfo retrieved(QVLTransferType::Retrieve,
                              std::make_shared<QVLDriveFolder>(rig().drive()),
                              QVLDiskFolder::withPath(destination.path()));
    QVLCopyOperation retrieving(retrieved);
    QVIFileInfoStruct info{};
    ASSERT_TRUE(info.setPaths(onTape("Card/Day/clip.mov"), destination / "Card/Day/clip.mov",
                              "Card/Day/clip.mov"));

    EXPECT_TRUE(retrieving.createDirectoryForPath(destination / "Elsewhere", nullptr));
    EXPECT_TRUE(retrieving.createDirectoryForPath({}, &info));
    EXPECT_TRUE(isDirectory(destination / "Card/Day"));
    EXPECT_FALSE(itemExists(destination / "Card/Day/clip.mov"));
    EXPECT_FALSE(itemExists(destination / "Elsewhere"));
}

} // namespace
} // namespace orvane::test
