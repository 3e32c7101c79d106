#include "Connect/Preferences/ConnectPreferencesModel.h"
#include "Connect/Preferences/ConnectPreferencesViewController.h"
#include "tests/Connect/ConnectFixture.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

namespace orvane::test {
namespace {

using testing::IsEmpty;

class ConnectPreferencesTest : public ConnectFixture {
protected:
    void SetUp() override { pane.view()->show(); }

    template <typename Widget = QWidget>
    Widget* find(const QString& name = {})
    {
        return pane.view()->findChild<Widget*>(name);
    }

    void click(const QString& name) { QTest::mouseClick(find(name), Qt::LeftButton); }
    QString shownCode() { return find<QLabel>("connectCode")->text(); }

    void switchOn()
    {
        click("connectToggle");
        settle();
    }

    ConnectPreferencesViewController pane{*bridge, "KEY"};
};

TEST_F(ConnectPreferencesTest, TheSwitchRegistersShowsTheCodeAndDeletes)
{
    EXPECT_EQ(pane.view()->size(), QSize(575, 380));
    EXPECT_FALSE(pane.toolbarItemImage().isNull());
    EXPECT_FALSE(find("noServiceNote")->isVisible());
    EXPECT_FALSE(find("computerName")->isEnabled());
    EXPECT_THAT(service.calls(), IsEmpty());

    pane.updateSerial("NEW");
    switchOn();
    const QJsonObject registration = requests("POST clients").at(0).json();
    EXPECT_EQ(registration["name"], QSysInfo::machineHostName());
    EXPECT_EQ(registration["product_key"], "NEW");
    EXPECT_TRUE(UserDefaults::standard().boolForKey(bridge->enableConnectPreferencesKey()));
    EXPECT_TRUE(find<QAbstractButton>("connectToggle")->isChecked());
    EXPECT_EQ(shownCode(), "100001");

    click("connectToggle");
    EXPECT_EQ(shownCode(), "");
    EXPECT_FALSE(find("copyButton")->isVisible());
    EXPECT_FALSE(find("revokeButton")->isEnabled());
    settle();
    EXPECT_THAT(service.registeredClients(), IsEmpty());
}

TEST_F(ConnectPreferencesTest, OnlyReturnCommitsTheNameAndAnEmptyOneBecomesTheHostName)
{
    switchOn();
    auto* field = find<QLineEdit>("computerName");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "Edit");
    field->clearFocus();
    settle();
    EXPECT_THAT(requests("PUT clients/*"), IsEmpty());

    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(requests("PUT clients/*").at(0).body, R"({"name":"Edit"})");
    EXPECT_EQ(UserDefaults::standard().stringForKey(bridge->computerNamePreferencesKey()), "Edit");

    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QSysInfo::machineHostName());
}

TEST_F(ConnectPreferencesTest, AFailedRevocationShowsTheErrorAndTheOldCodeAgain)
{
    switchOn();
    failNext("DELETE pincodes", 401);
    click("revokeButton");
    EXPECT_EQ(shownCode(), "");
    settle();
    EXPECT_EQ(shownCode(), "100001");
    auto* alert = find<QMessageBox>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Unauthorized");
    alert->defaultButton()->click();
    EXPECT_FALSE(pane.model().showErrorAlert());

    click("revokeButton");
    settle();
    EXPECT_EQ(shownCode(), "100002");
}

TEST_F(ConnectPreferencesTest, TheCopiedMarkFallsTwoSecondsAfterTheFirstCopy)
{
    switchOn();
    Clock::setRate(0);
    click("copyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "100001");
    Clock::advance(1500ms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(find("copiedText")->isVisible());

    click("copyButton");
    Clock::advance(500ms);
    EXPECT_TRUE(waitUntil([this] { return !find("copiedText")->isVisible(); }));
}

TEST_F(ConnectPreferencesTest, SaysSoWhenNoServiceIsConfigured)
{
    UserDefaults::standard().remove(serviceSettingKey(Service::connect));
    pane.view()->hide();
    pane.view()->show();
    EXPECT_TRUE(find("noServiceNote")->isVisible());
    click("webPageButton");
    EXPECT_EQ(pane.model().errorMessage(), "No connect service is configured.");
}

} // namespace
} // namespace orvane::test
