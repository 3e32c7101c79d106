#include "app/shell/connect/ConnectCommunications.h"
#include "app/shell/settings/PreferencesWindowController.h"
#include "app/shell/settings/QVLPreferencesGeneralViewController.h"
#include "engine/logs/QVLLogInfo.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "tests/support/windows/RunningApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace orvane::test {
namespace {

using GeneralPane = QVLPreferencesGeneralViewController;
using testing::ElementsAre;

void typeSkipList(const QString& text, Qt::Key end = Qt::Key_Return)
{
    auto* field = find<QLineEdit>("skipItems");
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, end);
}

void choose(const QString& popUpName, const QString& title)
{
    auto* popUp = find<QComboBox>(popUpName);
    const int distance = popUp->findText(title) - popUp->currentIndex();
    for (int step = 0; step < std::abs(distance); ++step)
        QTest::keyClick(popUp, distance > 0 ? Qt::Key_Down : Qt::Key_Up);
}

TEST(GeneralPane, TheSkipListIsStoredAsTypedOnReturnOrRevertsAndSaysWhy)
{
    RunningApp app({});
    app.chooseMenuItem("Settings...");
    auto* window = find<PreferencesWindowController>();
    const auto* refusal = window->findChild<QLabel*>("skipItemsRefusal");
    for (const QString valid : {"", ".été;.影片", " .MOV ; .wav;.R3d ", "..mov. "}) {
        typeSkipList(valid);
        EXPECT_EQ(preferences::skipItemsPathExtensions(), valid);
        EXPECT_FALSE(refusal->isVisible()) << valid.toStdString();
    }

    const QString stored = preferences::skipItemsPathExtensions();
    const std::pair<QString, QString> refused[] = {
        {".mov;", "The list has an empty entry"},
        {".a;;.b", "The list has an empty entry"},
        {"mov", "\"mov\" needs a dot in front: \".mov\"."},
        {".", "\".\" names no extension"},
        {" .. ", "\"..\" names no extension"},
        {" ", "The list has an empty entry"},
        {".a,.b", "\",\" cannot be in the list"},
        {".a_b", "\"_\" cannot be in the list"},
        {"*.mov", "\"*\" cannot be in the list"},
        {".mov; .tar.gz", "\".tar.gz\" can never match, since an extension is only what follows "
                          "the last dot of a name: \".gz\" would, and it skips every \".gz\" "
                          "file. The list was not saved."},
        {".a. b", "\".a. b\" can never match"},
    };
    for (const auto& [text, message] : refused) {
        typeSkipList(text);
        EXPECT_EQ(find<QLineEdit>()->text(), stored) << text.toStdString();
        EXPECT_TRUE(refusal->isVisible()) << text.toStdString();
        EXPECT_THAT(refusal->text().toStdString(), testing::StartsWith(message.toStdString()));
    }
    saveScreenshot(window, "skip list refused");
    EXPECT_EQ(preferences::skipItemsPathExtensions(), stored);
    typeSkipList(".tmp", Qt::Key_Tab);
    EXPECT_EQ(preferences::skipItemsPathExtensions(), stored);
    typeSkipList(".tmp");
    EXPECT_FALSE(refusal->isVisible());
}

TEST(GeneralPane, UnknownStoredValuesShowWhatATransferWouldDo)
{
    GeneralPane pane;
    UserDefaults::standard().setValue("ChecksumType", "crc");
    preferences::setEjectAfterArchive("shred");
    pane.show();
    EXPECT_EQ(find<QComboBox>("checksum")->currentText(), "XXHash");
    EXPECT_EQ(find<QComboBox>("afterArchiving")->currentText(), "Do not unmount");
}

TEST(GeneralPane, SaysBesideTheChecksumThatOffSkipsTheComparison)
{
    GeneralPane pane;
    pane.show();
    const auto explanation = [] { return find<QLabel>("checksumExplanation")->text(); };
    EXPECT_THAT(explanation().toStdString(),
                testing::HasSubstr("read back from the tape and compared"));
    choose("checksum", "Off");
    EXPECT_STREQ(preferences::checksum().name, "None");
    EXPECT_THAT(explanation().toStdString(), testing::HasSubstr("Off skips the comparison"));
    saveScreenshot(&pane, "general-pane-checksum-off");
    choose("checksum", "MD5");
    EXPECT_THAT(explanation().toStdString(), testing::Not(testing::HasSubstr("skips")));
}

TEST(SettingsWindow, OpensOnThePaneThatIsAskedForAndElseOnTheLast)
{
    RunningApp app({});
    const auto shownPane = [] { return findAll<QVIPreferencesViewController>().value(0); };
    app.chooseMenuItem("Settings...");
    auto* window = find<PreferencesWindowController>();
    EXPECT_EQ(shownPane()->identifier(), "QVIPreferencesGeneral");

    const QVariantMap request{{"controller", "QVIPreferencesConnect"}, {"reason", "pairing"}};
    window->showPreferences(request);
    EXPECT_EQ(shownPane()->callInfo(), request);
    window->close();
    window->showPreferences({{"controller", "Unknown"}});
    EXPECT_EQ(shownPane()->identifier(), "QVIPreferencesConnect");
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(app.hasTerminated());
}

/// Replaces the field's text by typing, and ends the edit with `end`.
void editField(const QString& name, const QString& text, Qt::Key end)
{
    auto* field = find<QLineEdit>(name);
    field->window()->activateWindow();
    field->setFocus();
    waitFor("the focus in " + name, [&] { return field->hasFocus(); });
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, end);
}

TEST(SettingsWindow, EveryFieldShowsWhatIsInForceHoweverItsEditEnds)
{
    preferences::setSkipItemsPathExtensions(".XML");
    RunningApp app({});
    app.chooseMenuItem("Settings...");
    const QWidget* window = find<PreferencesWindowController>();
    const auto reopen = [&] {
        waitFor("Settings to close", [&] { return !window->isVisible(); });
        app.chooseMenuItem("Settings...");
    };
    const auto skipList = [] { return find<QLineEdit>("skipItems")->text(); };

    editField("skipItems", ".mov", Qt::Key_Tab);
    EXPECT_EQ(skipList(), ".XML");
    editField("skipItems", "", Qt::Key_Escape);
    reopen();
    EXPECT_EQ(skipList(), ".XML");
    editField("skipItems", ".mov", Qt::Key_Backspace);
    clickButton("QVIPreferencesConnect");
    clickButton("QVIPreferencesGeneral");
    EXPECT_EQ(skipList(), ".XML");
    EXPECT_EQ(preferences::skipItemsPathExtensions(), ".XML");

    // The computer's name is stored however its edit ends, Escape included.
    clickButton("QVIPreferencesConnect");
    editField("connectionName", "Edit Bay", Qt::Key_Escape);
    reopen();
    EXPECT_EQ(find<QLineEdit>("connectionName")->text(),
              UserDefaults::standard().value(QVIDefaultsConnectConnectionName).toString());
    EXPECT_EQ(find<QLineEdit>("connectionName")->text(), "Edit Bay");
}

TEST(GeneralPane, EverySettingSurvivesARestartAndShapesTheNextTransfer)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    const TemporaryFolder destination;
    RunningApp app({.drives = {{}}, .cartridges = {{.barcode = "SIM001L8", .volumeName = "Demo"}}});
    app.library.addFiles("SIM001L8", {{"Old/Day/a.mov", "a"}, {"Old/Day/b.tmp", "b"}});

    app.chooseMenuItem("Settings...");
    choose("checksum", "MD5");
    choose("afterArchiving", "Do not unmount");
    choose("afterRetrieving", "Eject the tape");
    typeSkipList(".tmp");
    for (QCheckBox* checkbox : findAll<QCheckBox>({}, find<GeneralPane>()))
        QTest::keyClick(checkbox, Qt::Key_Space);

    UserDefaults::standard().reload();
    app.library.insert("SIM001L8");
    app.restart();
    app.chooseMenuItem("Settings...");
    EXPECT_EQ(find<QComboBox>("checksum")->currentText(), "MD5");
    EXPECT_EQ(find<QLineEdit>("skipItems")->text(), ".tmp");
    EXPECT_TRUE(find<QCheckBox>("prepopulateSerial")->isChecked());
    EXPECT_TRUE(preferences::prepopulateSerial());
    find<PreferencesWindowController>()->close();

    disk.write("Card/clip.mov", "picture");
    disk.write("Card/scratch.tmp", "scratch");
    app.archive({disk / "Card"});
    app.waitForTransfers();
    EXPECT_EQ(app.drive()->state(), QVTLTODriveState::Mounted);
    EXPECT_THAT(listDirectory(joinPath(app.drive()->mountPath(), "Card")).value(),
                ElementsAre("clip.mov"));
    const std::string hashLists = QVLLogInfo::mediaHashListsFolder();
    EXPECT_THAT(readFile(joinPath(hashLists, listDirectory(hashLists).value().at(0))).value(),
                testing::HasSubstr("<md5>"));

    waitFor("the drive to be free", [&] { return app.drive()->driveTransferType() == 0; });
    app.clickTab(MainTab::retrieve);
    app.chooseTileItem("selectMenuItem");
    clickBrowserRow("Old");
    tickBrowserRow("Day");
    clickButton("selectButton");
    clickButton("nextButton");
    dropPaths({destination.path()});
    clickButton("addTransfersButton");
    app.waitForTransfers();
    EXPECT_THAT(listDirectory(destination / "Old/Day").value(), ElementsAre("a.mov"));
    EXPECT_NE(app.drive()->state(), QVTLTODriveState::Mounted);
}

} // namespace
} // namespace orvane::test
