#include "tapekit/catalog/SpareCatalog.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Queues.h"
#include "tapekit/catalog/CatalogHistory.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tests/support/Testing.h"

#include <fcntl.h>
#include <unistd.h>

namespace orvane::test {
namespace {

using Manager = QVLCatalogManager;

void setDate(const std::string& path, time_t seconds)
{
    const timespec times[] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class SpareCatalog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(succeeded(Manager::initCatalogRoot()));
        for (const auto* file : {"Day/a.mov", "Day/b.mov", "Day/Deep/c.mov", "Else/d.mov"})
            writeFile(joinPath(catalog, file), "");
        ASSERT_EQ(::symlink("a.mov", (catalog + "/Day/link").c_str()), 0);
        setDate(catalog + "/Day/Deep", 1'600'000'000);
        ASSERT_TRUE(succeeded(createDirectories(catalog::historyPath(catalog))));
    }

    /// The spare, once made, and whether it matches.
    bool madeAndMatches()
    {
        catalog::prepareSpare(catalog);
        waitForBackgroundWork();
        const bool matches = catalog::spareMatches(catalog);
        EXPECT_TRUE(isDirectory(catalog::sparePath(catalog)));
        return matches;
    }

    const std::string catalog = Manager::catalogPathForTape("T", "B");
};

TEST_F(SpareCatalog, MatchesOnlyWhileTheCatalogueHoldsJustWhatItWasMadeFrom)
{
    const auto replace = [](const std::string& path) {
        ASSERT_EQ(::unlink(path.c_str()), 0);
        writeFile(path, "");
    };
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> changes = {
        {"a file added", [](const auto& at) { writeFile(at + "/Day/Deep/new.mov", ""); }},
        {"a file taken out",
         [](const auto& at) { ASSERT_EQ(::unlink((at + "/Else/d.mov").c_str()), 0); }},
        {"a file made anew", [&](const auto& at) { replace(at + "/Day/Deep/c.mov"); }},
        {"a link made anew",
         [](const auto& at) {
             ASSERT_EQ(::unlink((at + "/Day/link").c_str()), 0);
             ASSERT_EQ(::symlink("b.mov", (at + "/Day/link").c_str()), 0);
         }},
        {"a folder dated again", [](const auto& at) { setDate(at + "/Day/Deep", 1'700'000'000); }},
        {"a file turned into a folder",
         [](const auto& at) {
             ASSERT_EQ(::unlink((at + "/Day/b.mov").c_str()), 0);
             ASSERT_TRUE(succeeded(createDirectories(at + "/Day/b.mov")));
         }},
        {"an empty folder added",
         [](const auto& at) { ASSERT_TRUE(succeeded(createDirectories(at + "/Else/New"))); }},
    };
    ASSERT_TRUE(madeAndMatches());
    // Its root's own date is the catalogue's, which names the version; it is not the tape's.
    setDate(catalog, 1'500'000'000);
    EXPECT_TRUE(catalog::spareMatches(catalog));
    // The same without what the making noted of the folders' times, as after a restart.
    catalog::stopSpares();
    EXPECT_TRUE(catalog::spareMatches(catalog));
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        ASSERT_TRUE(madeAndMatches());
        make(catalog);
        EXPECT_FALSE(catalog::spareMatches(catalog));
        catalog::stopSpares();
        EXPECT_FALSE(catalog::spareMatches(catalog)) << "without the folders' times";
    }
}

TEST_F(SpareCatalog, IsMadeOfTheCatalogueOwnFilesAndFoldersOfItsOwn)
{
    ASSERT_TRUE(madeAndMatches());
    const std::string spare = catalog::sparePath(catalog);
    for (const auto* path : {"/Day/a.mov", "/Day/link", "/Else/d.mov"})
        EXPECT_EQ(linkStatus(spare + path)->st_ino, linkStatus(catalog + path)->st_ino) << path;
    for (const auto* path : {"/Day", "/Day/Deep"}) {
        EXPECT_NE(linkStatus(spare + path)->st_ino, linkStatus(catalog + path)->st_ino) << path;
        EXPECT_EQ(linkStatus(spare + path)->st_mtime, linkStatus(catalog + path)->st_mtime) << path;
    }
    // A change to the spare's folders stays there.
    writeFile(spare + "/Day/only in the spare", "");
    EXPECT_FALSE(itemExists(catalog + "/Day/only in the spare"));
}

TEST_F(SpareCatalog, IsNotMadeForACatalogueWithoutHistoryAndGoesWhenTheTapeIsErased)
{
    ASSERT_TRUE(madeAndMatches());
    ASSERT_TRUE(succeeded(Manager::retireCatalogsOfTape("T", "B")));
    waitForBackgroundWork();
    EXPECT_THAT(listDirectory(joinPath(catalog::historyPath(catalog), catalog::kSpareName)),
                testing::Optional(testing::IsEmpty()));

    const std::string other = Manager::catalogPathForTape("Other", "C");
    writeFile(other + "/clip.mov", "");
    catalog::prepareSpare(other);
    waitForBackgroundWork();
    EXPECT_FALSE(catalog::spareMatches(other));
    EXPECT_FALSE(itemExists(catalog::historyPath(other)));
}

TEST_F(SpareCatalog, ClearsItsFolderButNothingThatALinkThereLeadsTo)
{
    const TemporaryFolder outside;
    const auto precious = outside.write("keep/clip.mov", "precious");
    const std::string work = joinPath(catalog::historyPath(catalog), catalog::kSpareName);
    writeFile(work + "/discarded 2/deep/file");
    ASSERT_EQ(::symlink((outside / "keep").c_str(), (work + "/discarded 1").c_str()), 0);

    ASSERT_TRUE(madeAndMatches());

    EXPECT_EQ(readFile(precious), "precious");
    EXPECT_THAT(listDirectory(work), testing::Optional(testing::ElementsAre("catalog")));
}

TEST_F(SpareCatalog, IsWholeOrNotThereWhenLookedAtOrStoppedWhileItIsMade)
{
    for (int folder = 0; folder < 200; ++folder) {
        for (int file = 0; file < 20; ++file)
            writeFile(catalog + "/Many/" + std::to_string(folder) + '/' + std::to_string(file), "");
    }
    // Looked at while it is made, it is waited for or stopped; stopped, it is gone or whole.
    const std::string spare = catalog::sparePath(catalog);
    catalog::prepareSpare(catalog);
    EXPECT_EQ(catalog::spareMatches(catalog), itemExists(spare));
    catalog::prepareSpare(catalog);
    catalog::stopSpare(catalog);
    EXPECT_EQ(catalog::spareMatches(catalog), itemExists(spare));
    catalog::prepareSpare(catalog);
    catalog::stopSpares();
    EXPECT_EQ(catalog::spareMatches(catalog), itemExists(spare));
    // What a stopped making left goes with the next one.
    ASSERT_TRUE(madeAndMatches());
    EXPECT_THAT(listDirectory(joinPath(catalog::historyPath(catalog), catalog::kSpareName)),
                testing::Optional(testing::ElementsAre("catalog")));
}

} // namespace
} // namespace orvane::test
