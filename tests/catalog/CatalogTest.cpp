#include "platform/Files.h"
#include "tapekit/catalog/CatalogPreferences.h"
#include "tapekit/catalog/CatalogSnapshot.h"
#include "tapekit/catalog/QVLCatalogIconPruner.h"
#include "tapekit/catalog/QVLCatalogManager.h"
#include "tapekit/catalog/QVLCatalogRecreator.h"
#include "tapekit/catalog/TapeCatalog.h"
#include "tapekit/content/HiddenNames.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"
#include "tests/content/Trees.h"
#include "tests/support/Testing.h"

#include <QDateTime>

#include <fmt/core.h>

#include <unistd.h>

namespace orvane::test {

/// The writes of single elements and pools, which outside these tests only a tape's TapeCatalog
/// and TapeCatalogs make.
struct CatalogWrites : QVLCatalogManager {
    static Result<catalog::CatalogWrite> writeCatalog(const QVTLTFSFileItem& tree,
                                                      const std::string& path,
                                                      const std::function<void()>& onLeaf = {})
    {
        return QVLCatalogManager::writeCatalog(tree, path, onLeaf);
    }
    static Result<void> modifyFileAttributesAtPath(const std::string& path,
                                                   const struct stat& status)
    {
        return QVLCatalogManager::modifyFileAttributesAtPath(path, status);
    }
    static Result<void> createCatalogFileForPath(const std::string& path)
    {
        return QVLCatalogManager::createCatalogFileForPath(path);
    }
    static Result<void> createCatalogSymlinkFromTapePath(const std::string& tapePath,
                                                         const std::string& localPath)
    {
        return QVLCatalogManager::createCatalogSymlinkFromTapePath(tapePath, localPath);
    }
    static catalog::CatalogWrite
    removeCatalogElementsForTapePaths(const std::string& catalogPath,
                                      std::vector<std::string> tapePaths)
    {
        return QVLCatalogManager::removeCatalogElementsForTapePaths(catalogPath,
                                                                    std::move(tapePaths));
    }
    static Result<void> createMediaPoolWithName(const QString& name)
    {
        return QVLCatalogManager::createMediaPoolWithName(name);
    }
    static Result<void> updateMediaPool(const QString& name, const std::string& catalogPath)
    {
        return QVLCatalogManager::updateMediaPool(name, catalogPath);
    }
};

namespace {

using Manager = CatalogWrites;
using testing::ElementsAre;

/// 31 January 2024, 23:59:59 in local time.
const time_t kMoment = QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)).toSecsSinceEpoch();

void setTime(const std::string& path, time_t seconds)
{
    const timespec times[] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void makeLink(const std::string& path, const std::string& target)
{
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << path;
}

Names namesIn(const std::string& path)
{
    return listDirectory(path).value();
}

/// Every item below the folder, with its size and time.
Names snapshot(const std::string& folder)
{
    Names lines;
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        lines.push_back(path + ' ' + std::to_string(status.st_size) + ' '
                        + std::to_string(status.st_mtime));
    });
    return lines;
}

class Catalog : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(succeeded(Manager::initCatalogRoot())); }

    std::string write(const QString& name, const QString& barcode)
    {
        const auto tree = QVTLTOTapeContentEnumerator(tape.path(), {}, {}, {}).readTree();
        auto& catalog = catalogs.forTape({.name = name, .barcode = barcode});
        EXPECT_TRUE(catalog.rewrite(catalog::CatalogSnapshot(*tree.value()), [this] { ++leaves; }));
        return catalog.path();
    }

    const TemporaryFolder tape;
    catalog::TapeCatalogs catalogs;
    const std::string root = Manager::catalogsRootPath();
    int leaves = 0;
};

TEST_F(Catalog, FolderNamesAreSingleComponents)
{
    for (const auto& [name, barcode, folder] :
         std::vector<std::tuple<QString, QString, std::string>>{
             {"Backup", "ABC123L8", "Backup (ABC123L8)"},
             {"a:%2", "", "a:%2"},
             {"", "%1", "NOTAPENAME (%1)"},
             {"../x", "a/b", "..%2Fx (a%2Fb)"},
             {"..", "", "%2E%2E"},
             {".", "", "%2E"},
             {QString::fromUtf8("a\0b", 3), "", "a%00b"},
         })
        EXPECT_EQ(Manager::catalogFolderWithName(name, barcode), folder);
}

TEST_F(Catalog, MirrorsNamesLinksAndTimesWithEmptyFiles)
{
    const std::string longTarget(3000, 'x');
    tape.write("day%3A1/clip.mov", "content");
    ASSERT_TRUE(succeeded(createDirectories(tape / "empty")));
    makeLink(tape / "link", longTarget);
    for (const auto* path : {"day%3A1/clip.mov", "day%3A1", "empty", "link"})
        setTime(tape / path, kMoment);

    const auto mirror = write("T", "B");
    EXPECT_THAT(namesIn(mirror), ElementsAre("day:1", "empty", "link"));
    EXPECT_EQ(readFile(mirror + "/day:1/clip.mov"), "");
    EXPECT_EQ(readLink(mirror + "/link"), longTarget);
    for (const auto* path : {"/day:1/clip.mov", "/day:1", "/empty", "/link"})
        EXPECT_EQ(linkStatus(mirror + path).value().st_mtime, kMoment) << path;
    EXPECT_EQ(leaves, 3);
}

TEST_F(Catalog, AWideAndDeepTreeIsMirroredWholeAndEachLeafIsCountedOnceInTurn)
{
    // Folders first, so that each keeps its own time rather than that of its first leaf.
    std::vector<Leaf> items;
    Names expected;
    const auto add = [&](const std::string& path, time_t modified) {
        items.push_back({path, 0, modified});
        expected.push_back(fmt::format("{} {}", path, modified));
    };
    for (int reel = 0; reel < 24; ++reel) {
        add(fmt::format("reel {}/", reel), kMoment - reel);
        add(fmt::format("reel {}/empty/", reel), kMoment - 100 - reel);
        for (int part = 0; part < 3; ++part)
            add(fmt::format("reel {}/part {}/", reel, part), kMoment - 1000 - part);
    }
    for (int reel = 0; reel < 24; ++reel) {
        for (int part = 0; part < 3; ++part) {
            for (int frame = 0; frame < 12; ++frame)
                add(fmt::format("reel {}/part {}/frame {}.dpx", reel, part, frame),
                    kMoment + frame);
        }
    }
    const auto tree = tapeTree(items);

    std::atomic<int> inside = 0;
    std::atomic<bool> overlapped = false;
    const auto path = Manager::catalogPathForTape("T", "B");
    EXPECT_TRUE(succeeded(Manager::writeCatalog(*tree, path, [&] {
        overlapped = overlapped || inside++ != 0;
        ++leaves;
        --inside;
    })));

    Names written;
    qvl_enumerateDirectory(path, [&](const std::string& element, const struct stat& status, bool&) {
        written.push_back(fmt::format("{}{} {}", element.substr(path.size() + 1),
                                      S_ISDIR(status.st_mode) ? "/" : "", status.st_mtime));
    });
    EXPECT_THAT(written, testing::UnorderedElementsAreArray(expected));
    EXPECT_EQ(leaves, 24 * 3 * 12 + 24);
    EXPECT_FALSE(overlapped);
}

TEST_F(Catalog, AHostileTapeChangesNothingOutsideItsFolder)
{
    const TemporaryFolder outside;
    ASSERT_TRUE(succeeded(createDirectories(outside / "catalogs")));
    setCatalogLocation(outside / "catalogs");
    const auto victim = outside.write("home/victim", "precious");
    setTime(victim, kMoment);
    const auto before = snapshot(outside / "home");

    tape.write("%2E%2E/%2E%2E/home/victim");
    tape.write("..%2F..%2Fhome%2Fvictim");
    makeLink(tape / "file", victim);
    makeLink(tape / "folder", outside / "home");
    const auto mirror = write("../x", "");

    // The same names again, now as a file and a folder, over the links of the first pass.
    const auto twins = tapeTree({{"file"}, {"folder/victim"}, {"folder/new/"}});
    const auto status = linkStatus(tape.path()).value();
    EXPECT_TRUE(succeeded(Manager::modifyFileAttributesAtPath(mirror + "/file", status)));
    EXPECT_TRUE(succeeded(Manager::writeCatalog(*twins, mirror)));
    EXPECT_FALSE(Manager::createCatalogFileForPath(mirror + "/folder/victim"));
    EXPECT_FALSE(Manager::modifyFileAttributesAtPath(mirror + "/folder/victim", status));
    EXPECT_FALSE(Manager::createCatalogFileForPath(mirror + "/../../home/victim"));
    EXPECT_FALSE(Manager::createCatalogFileForPath(victim));
    EXPECT_TRUE(succeeded(Manager::createMediaPoolWithName("../home/pool")));

    EXPECT_EQ(snapshot(outside / "home"), before);
    EXPECT_THAT(namesIn(outside.path()), ElementsAre("catalogs", "home"));
    EXPECT_THAT(namesIn(outside / "catalogs"), ElementsAre("..%2Fhome%2Fpool", "..%2Fx"));
    EXPECT_THAT(namesIn(mirror),
                ElementsAre("%2E%2E", "..%2F..%2Fhome%2Fvictim", "file", "folder"));
}

TEST_F(Catalog, ItemsTakenBackLeaveTheirEmptiedFoldersAndNothingOutside)
{
    const TemporaryFolder outside;
    ASSERT_TRUE(succeeded(createDirectories(outside / "catalogs")));
    setCatalogLocation(outside / "catalogs");
    const auto victim = outside.write("home/victim", "precious");
    const auto before = snapshot(outside / "home");
    tape.write("Day/kept.mov");
    tape.write("Day/Sub/Deeper/gone.mov");
    tape.write("50%3A50.mov");
    makeLink(tape / "link", outside / "home");
    const auto mirror = write("T", "");

    std::ignore = Manager::removeCatalogElementsForTapePaths(
        mirror, {"Day/Sub/Deeper/gone.mov", "50%3A50.mov", "link/victim", "../home/victim",
                 "../../home/victim", victim, "Day/Sub/Deeper/missing.mov"});

    EXPECT_EQ(snapshot(outside / "home"), before);
    EXPECT_THAT(namesIn(mirror), ElementsAre("Day", "link"));
    EXPECT_THAT(namesIn(mirror + "/Day"), ElementsAre("kept.mov"));
}

TEST_F(Catalog, NoLinkIsMadeFromAnUnreadTarget)
{
    EXPECT_FALSE(Manager::createCatalogSymlinkFromTapePath(tape / "gone", root + "/T/link"));
    EXPECT_FALSE(itemExists(root + "/T/link"));
}

TEST_F(Catalog, EachPassMovesTheLastIntoAHiddenHistory)
{
    for (const auto* name : {"first", "second", "third"}) {
        const auto file = tape.write(name);
        setTime(write("T", "B"), kMoment);
        ASSERT_TRUE(succeeded(removeRecursively(file)));
    }
    const auto history = root + "/T (B).history";
    EXPECT_THAT(namesIn(root + "/T (B)"), ElementsAre("third"));
    EXPECT_THAT(namesIn(history + "/T (B).20240131235959"), ElementsAre("first"));
    EXPECT_THAT(namesIn(history + "/T (B).20240131235959 2"), ElementsAre("second"));
    EXPECT_EQ(readFile(root + "/.hidden"), "T (B).history\n");
}

TEST_F(Catalog, ARenameCarriesHistoryAndPoolLinksAlong)
{
    EXPECT_TRUE(succeeded(catalogs.renameCatalogFolder("B", "Old", "New")));
    write("Old", "B");
    ASSERT_TRUE(succeeded(Manager::createMediaPoolWithName("Pool")));
    for (const auto& path : {write("Old", "B"), write("Other", "C")}) {
        EXPECT_TRUE(succeeded(Manager::updateMediaPool("Pool", path)));
        EXPECT_FALSE(Manager::updateMediaPool("Pool", path));
    }

    ASSERT_TRUE(succeeded(catalogs.renameCatalogFolder("B", "Old", "New")));
    EXPECT_THAT(namesIn(root),
                ElementsAre(".hidden", "New (B)", "New (B).history", "Other (C)", "Pool"));
    EXPECT_EQ(readFile(root + "/.hidden"), "New (B).history\n");
    EXPECT_THAT(namesIn(root + "/Pool"), ElementsAre("New (B)", "Other (C)"));
    EXPECT_EQ(readLink(root + "/Pool/New (B)"), root + "/New (B)");

    write("Taken", "B");
    EXPECT_FALSE(catalogs.renameCatalogFolder("B", "New", "Taken"));
}

TEST_F(Catalog, AnErasedTapeWithoutABarcodeIsFoundByItsNameAndNoPoolIsTakenForIt)
{
    tape.write("clip.mov");
    write("T", "");
    write("T", "B1");
    write("T", "B10");
    ASSERT_TRUE(succeeded(Manager::createMediaPoolWithName("Show (B1)")));
    ASSERT_TRUE(succeeded(Manager::updateMediaPool("Show (B1)", write("Other", "C"))));

    EXPECT_TRUE(succeeded(catalogs.retireCatalogsOfTape({.name = "T"})));
    EXPECT_TRUE(
        succeeded(catalogs.retireCatalogsOfTape({.name = "Renamed since", .barcode = "B1"})));
    EXPECT_TRUE(succeeded(catalogs.retireCatalogsOfTape({})));

    EXPECT_THAT(namesIn(root), ElementsAre(".hidden", "Other (C)", "Show (B1)", "T (B1).history",
                                           "T (B10)", "T.history"));
}

class LegacyCatalog : public Catalog {
protected:
    std::optional<Error> migrate()
    {
        QVLCatalogRecreator recreator;
        recreator.recreateCatalogs();
        recreator.removeLegacyCatalogs();
        return recreator.error();
    }

    const std::string legacy = QVLCatalogRecreator::legacyCatalogFolder();
};

TEST_F(LegacyCatalog, MigratesOnceWithItsHistory)
{
    for (const auto* path :
         {"/B/T/new", "/B/T.history/T.1/file", "/a/T/old", "/a/.DS_Store", "/.DS_Store"})
        writeFile(legacy + path);
    setTime(legacy + "/a/T", kMoment);

    EXPECT_EQ(migrate(), std::nullopt);
    EXPECT_FALSE(itemExists(legacy));
    EXPECT_THAT(namesIn(root), ElementsAre(".hidden", "T", "T.history"));
    EXPECT_THAT(namesIn(root + "/T"), ElementsAre("new"));
    EXPECT_THAT(namesIn(root + "/T.history"), ElementsAre("T.1", "T.20240131235959"));

    const auto before = snapshot(root);
    EXPECT_EQ(migrate(), std::nullopt);
    EXPECT_EQ(snapshot(root), before);
}

TEST_F(LegacyCatalog, LeftoversAreKeptInPlaceAfterAnErrorAndOtherwiseHidden)
{
    for (const auto& path : {legacy + "/a/T/file", legacy + "/a/T.history/T.1/left",
                             root + "/T.history/T.1/kept", legacy + "/stray"})
        writeFile(path);
    EXPECT_NE(migrate(), std::nullopt);
    ASSERT_TRUE(itemExists(legacy + "/stray"));

    ASSERT_TRUE(succeeded(removeRecursively(legacy + "/stray")));
    EXPECT_EQ(migrate(), std::nullopt);
    const auto retired = parentPath(legacy) + "/LegacyCatalogs.history -- remove if empty --";
    EXPECT_TRUE(itemExists(retired + "/a/T.history/T.1/left"));
    EXPECT_TRUE(isHiddenPath(retired));
    EXPECT_THAT(namesIn(root + "/T.history/T.1"), ElementsAre("kept"));
}

TEST_F(Catalog, ThePrunerClearsTheIconsOfVersionsOnce)
{
    const TemporaryFolder tools;
    ::chmod(tools.write("gio", "#!/bin/sh\necho \"$4\" >> \"$0.log\"\n").c_str(), 0755);
    const QByteArray searchPath = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", searchPath); });
    qputenv("PATH", tools.path().c_str());
    writeFile(root + "/T/folder/file");
    writeFile(root + "/T.history/T.1/folder/file");

    for (int start = 0; start < 2; ++start)
        QVLCatalogIconPruner().pruneCatalogVersionIcons();
    EXPECT_EQ(readFile(tools / "gio.log"), root + "/T.history/T.1\n");
}

} // namespace
} // namespace orvane::test
