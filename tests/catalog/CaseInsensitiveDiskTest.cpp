#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tests/catalog/Elements.h"
#include "tests/content/Trees.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <unistd.h>

namespace orvane::test {
namespace {

using Lines = std::vector<std::string>;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

/// A program that only root's PATH may hold.
std::optional<std::string> systemTool(const std::string& name)
{
    if (auto found = findExecutable(name))
        return found;
    for (const std::string folder : {"/usr/sbin", "/sbin"}) {
        if (::access(joinPath(folder, name).c_str(), X_OK) == 0)
            return joinPath(folder, name);
    }
    return std::nullopt;
}

/// Why an exFAT disk cannot be made here, or nothing when it can.
std::optional<std::string> exfatUnavailability()
{
    if (::geteuid() != 0)
        return "a loop device needs root";
    if (::access("/dev/loop-control", R_OK | W_OK) != 0)
        return "/dev/loop-control cannot be used";
    for (const char* tool : {"mkfs.exfat", "mount.exfat-fuse"}) {
        if (!systemTool(tool))
            return std::string(tool) + " is missing (exfatprogs, exfat-fuse)";
    }
    return std::nullopt;
}

/// The catalogues on an exFAT disk through FUSE, a real file system that takes "A.txt" and
/// "a.txt" for one name. The disk is an image on a loop device that goes with its mount, which
/// goes with the test's temporary folder whatever happens.
class CaseInsensitiveDisk : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        const auto missing = exfatUnavailability();
        REQUIRE_FACILITY(!missing, "an exFAT disk (" + missing.value_or("") + ")");
        const std::string image = folder / "disk.img";
        ASSERT_EQ(::truncate(folder.write("disk.img").c_str(), 32 << 20), 0);
        ASSERT_TRUE(succeeded(createDirectories(mountPoint)));
        run(*systemTool("mkfs.exfat"), {image});
        run("mount", {"-t", "exfat-fuse", "-o", "loop", image, mountPoint});
        ASSERT_TRUE(succeeded(createDirectories(mountPoint + "/Catalogs")));
        setCatalogLocation(mountPoint + "/Catalogs");
        ASSERT_EQ(QVLCatalogManager::catalogsRootPath(), mountPoint + "/Catalogs");

        // What the disk does, so that the test shows the catalogue's part and not the disk's.
        writeFile(mountPoint + "/probe/A.txt");
        ASSERT_TRUE(itemExists(mountPoint + "/probe/a.txt"));
        ASSERT_TRUE(succeeded(removeRecursively(mountPoint + "/probe")));
    }

    void TearDown() override
    {
        catalogs.reset();
        if (itemExists(mountPoint))
            std::ignore = runProcess({.program = "umount", .arguments = {mountPoint}});
    }

    static void run(const std::string& program, const std::vector<std::string>& arguments)
    {
        const auto ran = runProcess({.program = program, .arguments = arguments});
        ASSERT_TRUE(ran) << program << ": " << ran.error().toString().toStdString();
        ASSERT_TRUE(ran->exit.succeeded()) << program << ": " << ran->standardError;
    }

    catalog::TapeCatalog& catalogue() { return catalogs->forTape({.name = "T", .barcode = "B"}); }

    /// The catalogue's elements, by path alone.
    Lines paths()
    {
        Lines found;
        for (const std::string& line : elementsOf(catalogue().path()))
            found.push_back(line.substr(0, line.find(" | ")));
        return found;
    }

    static Lines lackPaths(const catalog::CatalogWrite& written)
    {
        Lines found;
        for (const auto& lack : written.lacks())
            found.push_back(lack.path);
        return found;
    }

    const TemporaryFolder folder;
    const std::string mountPoint = folder / "disk";
    std::unique_ptr<catalog::TapeCatalogs> catalogs = std::make_unique<catalog::TapeCatalogs>();
};

TEST_F(CaseInsensitiveDisk, AMountsCatalogueLacksTheSecondOfTwoNamesAndMergesNothing)
{
    const auto tape = tapeTree({{"Case/A.txt"},
                                {"Case/a.txt"},
                                {"Case/Sub/one.mov"},
                                {"Case/sub/two.mov"},
                                {"Case/sub/deeper/three.mov"},
                                {"Other/clip.mov"}});
    const auto written = catalogue().rewrite(catalog::CatalogSnapshot(*tape), {});
    ASSERT_TRUE(written);

    const Lines lacks = lackPaths(*written);
    ASSERT_EQ(lacks.size(), 2U) << written->describeLacks().toStdString();
    // Which of two names comes first is the tape's order; the other one lacks.
    const auto lacking = [&](const std::string& path) {
        return std::ranges::count(lacks, path) == 1;
    };
    const bool upperFile = lacking("Case/a.txt");
    const bool upperFolder = lacking("Case/sub");
    ASSERT_NE(upperFile, lacking("Case/A.txt"));
    ASSERT_NE(upperFolder, lacking("Case/Sub"));
    // The folder that lacks is counted with all it holds.
    EXPECT_EQ(written->lackCount(), 1U + (upperFolder ? 4U : 2U));
    for (const auto& lack : written->lacks())
        EXPECT_TRUE(catalog::isNameMet(lack.error)) << lack.path;
    // What it lacks stays its state, with what to do.
    const auto state = catalogue().state();
    EXPECT_EQ(state.lackCount(), written->lackCount());
    EXPECT_THAT(state.whatToDo().toStdString(), testing::HasSubstr("set CatalogLocation"));

    // No path that the tape lacks, and nothing of one item inside another.
    Lines expected{"Case", "Other", "Other/clip.mov"};
    expected.push_back(upperFile ? "Case/A.txt" : "Case/a.txt");
    if (upperFolder) {
        expected.insert(expected.end(), {"Case/Sub", "Case/Sub/one.mov"});
    } else {
        expected.insert(expected.end(), {"Case/sub", "Case/sub/two.mov", "Case/sub/deeper",
                                         "Case/sub/deeper/three.mov"});
    }
    EXPECT_THAT(paths(), UnorderedElementsAreArray(expected));
}

TEST_F(CaseInsensitiveDisk, AnArchivesUpdateKeepsTheElementsThereAndLacksTheNewNames)
{
    const auto before = tapeTree({{"Case/A.txt"}, {"Case/Sub/one.mov"}});
    const auto first = catalogue().rewrite(catalog::CatalogSnapshot(*before), {});
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isUpToDate()) << first->describeLacks().toStdString();

    const auto tape = tapeTree({{"Case/A.txt"},
                                {"Case/a.txt"},
                                {"Case/Sub/one.mov"},
                                {"Case/sub/two.mov"},
                                {"Case/sub/three.mov"},
                                {"Case/new.mov"}});
    const std::unordered_set<std::string> changed{tape->path(), at(*tape, "Case").path(),
                                                  at(*tape, "Case/sub").path()};
    const auto written = catalogue().update(*tape, changed, {}, {});
    ASSERT_TRUE(written);

    EXPECT_THAT(lackPaths(*written), UnorderedElementsAre("Case/a.txt", "Case/sub"));
    EXPECT_EQ(written->lackCount(), 4U);
    EXPECT_EQ(catalogue().state().lackCount(), 4U);
    EXPECT_THAT(paths(), UnorderedElementsAre("Case", "Case/A.txt", "Case/Sub", "Case/Sub/one.mov",
                                              "Case/new.mov"));

    // Once the tape holds one of each name again, the next archive's update mends it.
    const auto mended = tapeTree({{"Case/a.txt"}, {"Case/sub/two.mov"}, {"Case/new.mov"}});
    const auto again =
        catalogue().update(*mended, {mended->path(), at(*mended, "Case").path()}, {}, {});
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->isUpToDate()) << again->describeLacks().toStdString();
    EXPECT_TRUE(catalogue().state().isWhole());
    EXPECT_THAT(paths(), UnorderedElementsAre("Case", "Case/a.txt", "Case/sub", "Case/sub/two.mov",
                                              "Case/new.mov"));
}

TEST_F(CaseInsensitiveDisk, TakingBackWhatTheIndexLacksLeavesTheElementsOfOtherNames)
{
    const auto tape = tapeTree({{"Case/A.txt"},
                                {"Case/a.txt"},
                                {"Case/Sub/two.mov"},
                                {"Case/sub/two.mov"},
                                {"Case/gone.mov"}});
    const auto written = catalogue().rewrite(catalog::CatalogSnapshot(*tape), {});
    ASSERT_TRUE(written);
    ASSERT_EQ(written->lacks().size(), 2U) << written->describeLacks().toStdString();
    const Lines before = paths();

    // The index lost the items that lack, and one that the catalogue has.
    std::string lostFile;
    std::string lostFolder;
    for (const auto& lack : written->lacks())
        (lack.path.ends_with(".txt") ? lostFile : lostFolder) = lack.path;
    const auto removed =
        catalogue().removeItems({lostFile, lostFolder + "/two.mov", "Case/gone.mov"});
    EXPECT_TRUE(removed.isUpToDate()) << removed.describeLacks().toStdString();

    Lines expected = before;
    std::erase(expected, "Case/gone.mov");
    EXPECT_THAT(paths(), UnorderedElementsAreArray(expected));
}

} // namespace
} // namespace orvane::test
