#include "engine/record/QVLBrowserItemStub.h"
#include "engine/record/QVLDiskFolder.h"
#include "engine/record/QVLDriveFolder.h"
#include "platform/Queues.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tapekit/drives/QVTLTODrive.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/Testing.h"

#include <unistd.h>

#include <QTimer>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(DiskFolder, DescribesASelectionOfResolvedPaths)
{
    const TemporaryFolder disk;
    disk.write("card/clips/a.mov");
    ASSERT_EQ(::symlink("card/clips", (disk / "shortcut").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (disk / "card/link").c_str()), 0);

    const auto folder = QVLDiskFolder::withPaths(
        {disk / "shortcut", disk / "shortcut/../link", disk.write("card/notes.txt")});

    EXPECT_EQ(folder->path(), disk / "card");
    EXPECT_THAT(folder->relativeSelectedPaths(), ElementsAre("clips", "link", "notes.txt"));
    EXPECT_EQ(folder->prettyDescription(), "1 folder & 2 files");
    EXPECT_EQ(folder->prettyIcon().kind, SelectionIcon::Kind::FileAndFolders);
    EXPECT_FALSE(folder->addPaths({disk / "card/clips"}));
    EXPECT_TRUE(folder->addPaths({disk.write("elsewhere.txt")}));
    EXPECT_EQ(folder->copy()->path(), disk.path());
    EXPECT_EQ(QVLDiskFolder::withPath(disk / "elsewhere.txt"), nullptr);
}

TEST(DiskFolder, IsNamedAfterTheFolderThatItsVolumeIsMountedOn)
{
    const TemporaryFolder disk;
    const QString name = QVLDiskFolder::withPaths({disk.path()})->name();
    EXPECT_FALSE(name.contains('/')) << name.toStdString();
    // The system's own volume has no folder of its own, and no name.
    EXPECT_EQ(QVLDiskFolder::withPaths({"/"})->name(), "");
}

TEST(DiskFolder, CountsWhatWillBeCopiedUntilItIsCancelled)
{
    const TemporaryFolder disk;
    disk.write("card/a.mov", "1");
    disk.write("card/__MACOSX/junk", "not counted");
    disk.write("card/__MACOSX notes", "22");
    const auto folder = QVLDiskFolder::withPaths({disk / "card", disk.write(".DS_Store", "4444")});
    int changes = 0;
    QObject::connect(folder.get(), &QVLFolder::sizeChanged, [&] { ++changes; });
    EXPECT_EQ(folder->size(), kUnknownSize);

    folder->calculateSize();
    ASSERT_TRUE(waitUntil([&] { return changes == 1; }));
    EXPECT_EQ(folder->size(), 7);

    folder->calculateSize();
    folder->cancelAllReadActivity();
    waitForBackgroundWork();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
}

/// A tape with Shoot/Day%3A1/a.mov, and nothing selected.
class DriveFolder : public testing::Test {
protected:
    DriveFolder()
    {
        drive->mountedWithVolumeName("Demo", "/mounts/50%", DriveType::LTFS);
        root = drive->rootFileItem();
        root->addChildWithStatus("Shoot", "", {.st_mode = S_IFDIR}, false)
            ->addChildWithStatus("Day%3A1", "Day:1", {.st_mode = S_IFDIR}, false)
            ->addChildWithStatus("a.mov", "", {.st_mode = S_IFREG, .st_size = 5}, false);
        root->deselect();
    }

    const QVTLTODrivePtr drive = QVTLTODrive::create({.productID = "ULTRIUM-HH8"});
    std::shared_ptr<QVTLTFSSelectableFileItem> root;
};

TEST_F(DriveFolder, TakesItsSelectionFromTheTreeOrFromAPath)
{
    root->addChildWithStatus("other.mov", "", {.st_mode = S_IFREG}, false);
    root->lastChild()->deselect();
    QVLDriveFolder folder(drive);
    EXPECT_THAT(folder.selectedPaths(), ElementsAre("/mounts/50%"));
    EXPECT_THAT(folder.prettyRelativePaths(), IsEmpty());

    EXPECT_FALSE(folder.updateSelectionFromURLSchemeWithPath("/mounts/50%/Shoot/Day:2"));
    EXPECT_TRUE(folder.updateSelectionFromURLSchemeWithPath("/mounts/50%/Shoot/Day:1"));
    EXPECT_EQ(folder.size(), 5);
    EXPECT_EQ(QVLDriveFolder(drive).prettyRootFolderName(), "Shoot");

    folder.duplicateDriveIndexAndSelection();
    root->select();
    EXPECT_EQ(folder.rootFileItem().amountOfSelectedChildren(), 1);
}

TEST_F(DriveFolder, ALargeTreeIsCopiedWhileTheInterfaceGoesOnChangingIt)
{
    constexpr int kReels = 30'000;
    for (int number = 0; number < kReels; ++number) {
        root->addChildWithStatus(std::to_string(number), "", {.st_mode = S_IFDIR}, false)
            ->addChildWithStatus("a.mov", "", {.st_mode = S_IFREG}, false);
    }
    root->select();
    QVLDriveFolder folder(drive);
    QTimer interface;
    interface.callOnTimeout([&] {
        root->cleanupFileItemStubs();
        QVLBrowserItemStub::addTo(*root->childWithName("Shoot"), "New");
    });
    interface.start(0);

    runOffMainThread([&] { folder.duplicateDriveIndexAndSelection(); });

    EXPECT_EQ(folder.rootFileItem().amountOfSelectedChildren(), kReels + 1);
}

TEST_F(DriveFolder, ANewDestinationReusesTheFoldersThatExist)
{
    QVLDriveFolder folder(drive);
    auto* day = root->childWithPath("/mounts/50%/Shoot/Day%3A1");

    folder.replaceRootFileItemSelectionWithNewPath("Shoot/Day:1/../New?");

    EXPECT_EQ(root->children().size(), 1);
    ASSERT_EQ(day->children().size(), 2);
    EXPECT_TRUE(day->childWithName("New%3F")->isStub());
    EXPECT_EQ(root->controlState(), ControlState::Mixed);
    EXPECT_THAT(folder.selectedPaths(), ElementsAre("/mounts/50%/Shoot/Day%3A1/New%3F"));
    EXPECT_THAT(folder.prettyRelativePaths(), ElementsAre("Shoot/Day:1/New?"));
    EXPECT_EQ(folder.destinationFileItem(), nullptr);

    folder.replaceRootFileItemSelectionWithNewPath("Shoot/Day:1");
    folder.duplicateDriveIndexAndSelection();
    EXPECT_EQ(folder.destinationFileItem()->path(), day->path());
}

/// Every node below the root, by its path below it, parents first.
std::vector<std::string> pathsBelow(QVIFileItem& root)
{
    std::vector<std::string> paths;
    root.enumerate([&](QVIFileItem& item) {
        if (&item != &root)
            paths.push_back(item.encodedPathUntilRoot());
    });
    std::ranges::sort(paths);
    return paths;
}

TEST_F(DriveFolder, AnArchiveCopiesOnlyTheDestinationsCounterpartsOfItsSource)
{
    const std::string decomposed = "Cafe\u0301";
    auto* day = root->childWithPath("/mounts/50%/Shoot/Day%3A1");
    day->addChildWithStatus("Caf\u00e9", "", {.st_mode = S_IFREG}, false);
    day->addChildWithStatus(decomposed, "", {.st_mode = S_IFDIR}, false)
        ->addChildWithStatus("b.mov", "", {.st_mode = S_IFREG, .st_size = 7}, false);
    day->addChildWithStatus("other.mov", "", {.st_mode = S_IFREG}, false);
    root->childWithName("Shoot")->addChildWithStatus("a.mov", "", {.st_mode = S_IFREG}, false);
    QVLBrowserItemStub::addTo(*root, "a.mov");
    const std::vector<std::string> names{"a.mov", "Caf\u00e9"};

    QVLDriveFolder branch(drive);
    branch.replaceRootFileItemSelectionWithNewPath("Shoot/Day:1");
    runOffMainThread([&] { branch.duplicateDestinationOfArchive(names); });
    EXPECT_THAT(pathsBelow(branch.rootFileItem()),
                ElementsAre("Shoot", "Shoot/Day:1", "Shoot/Day:1/" + decomposed,
                            "Shoot/Day:1/" + decomposed + "/b.mov", "Shoot/Day:1/Caf\u00e9",
                            "Shoot/Day:1/a.mov"));

    // Both forms of the name are found in the same order as in a copy of the whole tape.
    QVLDriveFolder whole(drive);
    whole.replaceRootFileItemSelectionWithNewPath("Shoot/Day:1");
    whole.duplicateDriveIndexAndSelection();
    for (const std::string& name : names) {
        const auto found = [&](QVLDriveFolder& folder) {
            std::vector<std::string> paths;
            for (const QVIFileItem* match :
                 folder.destinationFileItem()->childrenNamed(name, FileItemName::EncodedName))
                paths.push_back(match->encodedPathUntilRoot());
            return paths;
        };
        EXPECT_EQ(found(branch), found(whole)) << name;
    }
    EXPECT_EQ(branch.destinationFileItem()->controlState(), ControlState::On);

    // A destination that is still to be made has no counterparts yet.
    QVLDriveFolder next(drive);
    next.replaceRootFileItemSelectionWithNewPath("Shoot/New");
    next.duplicateDestinationOfArchive(names);
    EXPECT_EQ(next.destinationFileItem(), nullptr);
    EXPECT_THAT(pathsBelow(next.rootFileItem()), ElementsAre("Shoot"));
}

} // namespace
} // namespace orvane::test
