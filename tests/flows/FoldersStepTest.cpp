#include "app/base/OpenPanel.h"
#include "app/drawing/Look.h"
#include "app/drives/DiskTile.h"
#include "app/flows/folders/QVLFoldersCollectionViewController.h"
#include "engine/record/QVLFolder.h"
#include "tests/support/windows/FlowSteps.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

namespace orvane::test {
namespace {

using Paths = QVLFolder::Paths;

struct Step {
    explicit Step(QVLType type)
        : model(type)
    {
        applyApplicationLook();
        view.resize(640, 380);
        view.show();
    }

    Paths paths() const
    {
        return model.folders().size() == 1 ? model.folders().front()->selectedPaths() : Paths{};
    }

    QVLFoldersCollectionViewModel model;
    QVLFoldersCollectionViewController view{model};
};

void chooseFromMenu(const QString& title)
{
    for (QAction* action : find<DiskTile>()->menu()->actions()) {
        if (action->text() == title)
            return action->trigger();
    }
    FAIL() << "no menu item " << title.toStdString();
}

void goToFolder(const std::string& path)
{
    auto* field = find<QLineEdit>("fileNameEdit", find<OpenPanel>());
    field->setText(QString::fromStdString(path));
}

void clickPanelItem(const QString& name, Qt::KeyboardModifiers modifiers = {})
{
    auto* list = find<QAbstractItemView>("treeView", find<OpenPanel>());
    QModelIndexList found;
    waitFor(name, [&] {
        found = list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                     name);
        return !found.isEmpty();
    });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualRect(found.first()).center());
}

TEST(FoldersStep, GathersDropsInOneTileAndNeverAsAMove)
{
    const TemporaryFolder disk;
    disk.write("A/one.mov", std::string(1000, 'x'));
    disk.write("caf\xe9 50%/two.mov", std::string(2000, 'x'));
    const auto notes = disk.write("notes.txt", std::string(3000, 'x'));
    const LogSpy log;
    Step step(QVLType::Source);
    saveScreenshot(&step.view, "folders-empty");

    EXPECT_EQ(dropPaths({disk / "A", disk / "caf\xe9 50%"}), Qt::CopyAction);
    EXPECT_TRUE(showsText("2 folders") && showsText("Calculating..."));
    EXPECT_FALSE(showsText("Browse..."));
    EXPECT_EQ(dropPaths({notes, disk / "A/"}), Qt::CopyAction);

    EXPECT_EQ(step.paths(), (Paths{disk / "A", disk / "caf\xe9 50%", notes}));
    EXPECT_TRUE(step.model.isSelected());
    EXPECT_EQ(findAll<DiskTile>().size(), 1);
    EXPECT_TRUE(showsText("2 folders & 1 file"));
    waitForText("KB in use");
    EXPECT_TRUE(waitUntil([&] { return log.contains(QString::fromStdString(notes)); }));
    saveScreenshot(&step.view, "folders-tile");

    chooseFromMenu("Clear");
    EXPECT_FALSE(step.model.isPopulated() || step.model.isSelected());
    EXPECT_TRUE(showsText("Browse..."));
}

TEST(FoldersStep, ADestinationIsOneFolderThatReplacesTheLast)
{
    const TemporaryFolder disk;
    const auto file = disk.write("A/file");
    disk.write("B/file");
    Step step(QVLType::Destination);

    for (const Paths& refused : {Paths{}, Paths{file}, Paths{disk / "A", disk / "B"}})
        EXPECT_EQ(dropPaths(refused), Qt::IgnoreAction);
    EXPECT_FALSE(step.model.isPopulated());

    dropPaths({disk / "A"});
    dropPaths({disk / "B"});
    EXPECT_EQ(step.paths(), Paths{disk / "B"});
    EXPECT_EQ(step.model.folders().front()->path(), disk / "B");
    EXPECT_TRUE(showsText(" free"));

    step.model.resetViewContent();
    EXPECT_TRUE(findAll<DiskTile>().isEmpty());
}

TEST(FoldersStep, ThePanelPicksFilesAndFoldersTogether)
{
    const std::string documents = QVLFoldersCollectionViewModel::openPanelBaseURL().toStdString();
    writeFile(documents + "/Card A/clip.mov");
    writeFile(documents + "/notes.txt");
    const TemporaryFolder other;
    Step step(QVLType::Source);

    clickButton("Browse...");
    clickPanelItem("Card A");
    clickPanelItem("notes.txt", Qt::ControlModifier);
    saveScreenshot(find<OpenPanel>(), "folders-panel");
    clickButton("Choose");
    EXPECT_THAT(step.paths(),
                testing::UnorderedElementsAre(documents + "/Card A", documents + "/notes.txt"));

    chooseFromMenu("Change selection...");
    goToFolder(other / "missing");
    clickButton("Choose");
    clickButton("Cancel");
    EXPECT_EQ(step.paths().size(), 2);

    chooseFromMenu("Change selection...");
    goToFolder(other.path());
    QTest::keyClick(find<QLineEdit>("fileNameEdit"), Qt::Key_Return);
    EXPECT_EQ(step.paths(), Paths{other.path()});
}

TEST(FoldersStep, OnlyADragThatEndsOutsideTheWindowRemovesTheTile)
{
    const TemporaryFolder disk;
    Step step(QVLType::Source);
    dropPaths({disk.path()});
    const auto dragTileTo = [&](QPoint end) {
        auto* tile = find<DiskTile>();
        QCursor::setPos(step.view.mapToGlobal(end));
        QTest::mousePress(tile, Qt::LeftButton, {}, {60, 60});
        QTest::mouseMove(tile, {90, 90});
        QTest::mouseRelease(tile, Qt::LeftButton, {}, {90, 90});
    };

    dragTileTo({10, 10});
    EXPECT_TRUE(step.model.isPopulated());
    dragTileTo({10, step.view.height() + 60});
    EXPECT_FALSE(step.model.isPopulated());
}

} // namespace
} // namespace orvane::test
