#include "engine/steps/RetrievePieces.h"
#include "platform/ChildProcess.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tests/engine/steps/StepsFixture.h"
#include "tests/support/Leftovers.h"

#include <csignal>
#include <filesystem>
#include <sys/stat.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class RetrievePiecesTest : public StepsFixture {
protected:
    static constexpr std::size_t kFileSize = 8 << 20;

    /// Runs a retrieve of the tape's Day/clip.mov into the destination in a program of its own,
    /// which is killed with half of the file copied, and returns once it has been.
    void killRetrieveMidCopy()
    {
        const auto ran = runProcess({places::programFolder() + "/retrieve-until-killed",
                                     {destination.path(), std::to_string(kFileSize)}});
        ASSERT_TRUE(succeeded(ran));
        ASSERT_EQ(ran->exit.signal, SIGKILL) << "not killed: " << ran->standardError;
        // The simulator of that program ends with it; what it would leave goes too.
        for (const auto& mount : mountsBelow(std::filesystem::temp_directory_path().string()))
            forceUnmount(mount);
    }

    /// The names in the folder, hidden ones too.
    std::vector<std::string> namesIn(const std::string& folder) const
    {
        return listDirectory(destination / folder).value_or(std::vector<std::string>{"?"});
    }

    std::vector<QString> tidyAsAtTheNextStart() const
    {
        std::vector<QString> said;
        RetrievePieces::tidyCutOffRetrieves([&](const QString& text) { said.push_back(text); });
        return said;
    }
};

TEST_F(RetrievePiecesTest, AKillMidCopyLeavesTheUsersFileWholeAndAPieceThatTheNextStartRemoves)
{
    aged(destination.write("Day/clip.mov", "the user's own"));

    killRetrieveMidCopy();

    const auto names = namesIn("Day");
    ASSERT_EQ(names.size(), 2U) << testing::PrintToString(names);
    EXPECT_TRUE(names[0].starts_with(".clip.mov.") && names[0].ends_with(".part")) << names[0];
    EXPECT_EQ(names[1], "clip.mov");
    EXPECT_EQ(readFile(destination / "Day/clip.mov").value_or(""), "the user's own");

    const auto said = tidyAsAtTheNextStart();

    EXPECT_THAT(namesIn("Day"), ElementsAre("clip.mov"));
    EXPECT_EQ(readFile(destination / "Day/clip.mov").value_or(""), "the user's own");
    ASSERT_EQ(said.size(), 1U);
    EXPECT_THAT(said[0].toStdString(),
                HasSubstr("Removed 1 unfinished item from '" + destination / "Day" + "'"));
    EXPECT_THAT(listDirectory(RetrievePieces::ledgerFolder()).value_or(std::vector<std::string>()),
                IsEmpty());
}

TEST_F(RetrievePiecesTest, TheNextRetrieveIntoTheFolderRemovesWhatAKilledOneLeftThenSetsAside)
{
    aged(destination.write("Day/clip.mov", "the user's own"));
    killRetrieveMidCopy();
    const std::string content = randomBytes(kMebibyte);
    startWithTape({{"Day/clip.mov", content}});
    const LogSpy console;

    const auto& retrieved = retrieve({"Day"});

    EXPECT_EQ(retrieved.state, State::Success) << retrieved.log.toStdString();
    EXPECT_TRUE(console.contains("Removed 1 unfinished item from '" + toQString(destination / "Day")
                                 + "'"));
    EXPECT_EQ(filesIn(destination.path()),
              (Files{{"Day/clip.mov", content},
                     {"Day/" + setAside("clip", ".mov"), "the user's own"},
                     {"Day/.hidden", setAside("clip", ".mov") + '\n'}}));
    EXPECT_THAT(
        listed(retrieved, "Items set aside (what was there before, kept beside the new item)"),
        ElementsAre("Day/clip.mov -> " + setAside("clip", ".mov")));
}

/// The user's own file, of an earlier date than the one from the tape, and the name that it is
/// set aside as.
constexpr time_t kEarlier = 1'600'000'000;
const std::string kSetAsideName =
    "clip-" + QDateTime::fromSecsSinceEpoch(kEarlier).toString("yyyyMMddHHmmss").toStdString()
    + ".mov";

/// Writes the file into Day, and returns its inode.
ino_t write(const TemporaryFolder& folder, const std::string& name, const std::string& content,
            bool isEarlier = false)
{
    const std::string path = folder.write("Day/" + name, content);
    const timespec times[] = {{kEarlier, 0}, {kEarlier, 0}};
    if (isEarlier) {
        EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

/// A set-aside that a kill cut short, as its ledger and its folder have it then.
struct CutShort {
    const char* name;
    /// Makes the folder's items; returns the inode that the ledger notes for the piece.
    std::function<ino_t(const TemporaryFolder& folder, const std::string& piece)> leave;
    SimulatedLibrary::Files afterwards;
    const char* said;
};

class SetAsideCutShort : public StepsFixture, public testing::WithParamInterface<CutShort> {};

TEST_P(SetAsideCutShort, NeverLosesTheEarlierItem)
{
    const std::string token = "0123456789ab";
    const std::string piece = ".clip.mov." + token + "-00000000000000aa.part";
    const std::string folder = destination / "Day";
    ASSERT_TRUE(succeeded(createDirectories(folder)));
    const ino_t inode = GetParam().leave(destination, piece);
    const auto field = [](const std::string& text) {
        return std::to_string(text.size()) + ':' + text;
    };
    const std::string ledger = 'F' + field(folder) + "\nS" + field(folder) + field("clip.mov")
                               + field(piece) + field(std::to_string(inode)) + field(kSetAsideName)
                               + '\n';
    ASSERT_TRUE(succeeded(createDirectories(RetrievePieces::ledgerFolder())));
    ASSERT_TRUE(
        succeeded(writeFileAtomically(joinPath(RetrievePieces::ledgerFolder(), token), ledger)));

    std::vector<QString> said;
    RetrievePieces::tidyCutOffRetrieves([&](const QString& text) { said.push_back(text); });

    EXPECT_EQ(filesIn(destination.path()), GetParam().afterwards);
    EXPECT_THAT(QStringList(said.begin(), said.end()).join('\n').toStdString(),
                HasSubstr(GetParam().said));
    EXPECT_THAT(listDirectory(RetrievePieces::ledgerFolder()).value_or(std::vector<std::string>()),
                IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Engine, SetAsideCutShort,
    testing::Values(CutShort{"BeforeTheSwap",
                             [](const TemporaryFolder& folder, const std::string& piece) {
                                 write(folder, "clip.mov", "the user's own", true);
                                 return write(folder, piece, "new");
                             },
                             {{"Day/clip.mov", "the user's own"}},
                             "Removed 1 unfinished item"},
                    CutShort{"AfterTheSwap",
                             [](const TemporaryFolder& folder, const std::string& piece) {
                                 write(folder, piece, "the user's own", true);
                                 return write(folder, "clip.mov", "new");
                             },
                             {{"Day/clip.mov", "new"},
                              {"Day/" + kSetAsideName, "the user's own"},
                              {"Day/.hidden", kSetAsideName + '\n'}},
                             "was being set aside when Orvane ended. It is kept as"},
                    CutShort{"BetweenTwoRenames",
                             [](const TemporaryFolder& folder, const std::string& piece) {
                                 write(folder, kSetAsideName, "the user's own", true);
                                 return write(folder, piece, "new");
                             },
                             {{"Day/clip.mov", "the user's own"}},
                             "has its name back"}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace orvane::test
