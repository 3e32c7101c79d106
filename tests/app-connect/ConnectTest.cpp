#include "Connect/Interface/ConnectController.h"
#include "Connect/Interface/ConnectControllerBridge.h"
#include "app/base/QVISession.h"
#include "app/shell/connect/ConnectCommunications.h"
#include "app/shell/connect/QVIPreferencesConnectViewController.h"
#include "engine/record/TransferSession.h"
#include "platform/Host.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/ConnectService.h"
#include "tests/support/DesktopSpy.h"
#include "tests/support/windows/RunningApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace orvane::test {
namespace {

using State = QVLTransferState;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto kTape = "SIM001L8";

TEST(ConnectStates, EveryTransferStateHasItsServiceStateAndDescription)
{
    const struct {
        std::vector<int> states;
        int serviceState;
        const char* description;
    } cases[] = {
        {{0}, 0, "Transfer is preparing."},
        {{1, 3, 4, 5, 8, 9, 10}, 1, "Transfer is preparing."},
        {{2}, 1, "Transfer indexing source contents."},
        {{6}, 3, "Transfer copying contents."},
        {{7}, 3, "Transfer verifying item."},
        {{11, 12, 13, 14, 15, 16}, 5, "Transfer is finishing."},
        {{17}, 8, "Transfer completed with success."},
        {{18}, 9, "Transfer failed to complete."},
        {{19}, 4, "Transfer is cancelling."},
        {{20}, 7, "Transfer failed to complete."},
        {{21, 22}, 7, "Transfer cancelled."},
        {{23, 24}, 10, "Transfer failed to complete."},
        {{25, int(State::None)}, 0, ""},
    };
    for (const auto& each : cases) {
        for (const int state : each.states) {
            SCOPED_TRACE(state);
            EXPECT_EQ(int(ConnectCommunications::transferStateWith(State(state))),
                      each.serviceState);
            EXPECT_EQ(ConnectCommunications::transferStateDescriptionWith(State(state)),
                      each.description);
        }
    }
}

/// The running application, with the connect service on loopback.
class ConnectInTheApplication : public testing::Test {
protected:
    ConnectInTheApplication()
    {
        service.liftRateLimits();
        UserDefaults::standard().setValue(serviceSettingKey(Service::connect),
                                          service.url().toString());
    }

    void SetUp() override { REQUIRE_FUSE(); } // The whole application mounts its catalogue.

    static void storeSwitch(bool isOn)
    {
        UserDefaults::standard().setValue(QVIDefaultsConnectNotifications, isOn);
    }

    void start(const sim::LibraryDescription& description = {.drives = {{}}})
    {
        app.emplace(description);
        app->chooseMenuItem("Settings...");
        clickButton("QVIPreferencesConnect");
    }

    void startWithTape()
    {
        start({.drives = {{}},
               .cartridges = {{.barcode = kTape, .place = sim::inDrive(), .volumeName = "Demo"}}});
    }

    static void rename(const QString& name, Qt::Key end)
    {
        auto* field = find<QLineEdit>("connectionName");
        waitFor("the focus", [&] {
            field->setFocus();
            return field->hasFocus();
        });
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, name);
        QTest::keyClick(field, end);
    }

    static std::shared_ptr<QVITransferNode> startTransfer()
    {
        const auto node = std::make_shared<QVITransferNode>(QVITransferNode::Values{});
        TransferSession::sharedSession()->startTransferGroup({.transferNodes = {node}});
        return node;
    }

    QList<HttpRequest> requests(const QString& call)
    {
        return service.server().requests(ConnectService::pattern(call));
    }

    void waitForRequests(const QString& call, int count = 1)
    {
        waitFor(call, [&] { return requests(call).size() >= count; });
    }

    /// The calls so far, after whatever the client may still have in mind has come due and has
    /// been answered.
    QStringList takeCalls()
    {
        Clock::advance(10min);
        const Throttling& throttling =
            QVISession::sharedSession().connectController().wrappedValue()->throttling();
        int quietTurns = 0; // Work that came due may pass through the main queue first.
        waitFor("the client to have said all", [&] {
            quietTurns = throttling.hasNothingToSend() ? quietTurns + 1 : 0;
            return quietTurns > 3;
        });
        const QStringList calls = service.calls();
        service.server().clearRequests();
        return calls;
    }

    ConnectService service;
    std::optional<RunningApp> app;
};

TEST_F(ConnectInTheApplication, SwitchingOnRenamingRevokingAndSwitchingOff)
{
    storeSwitch(false);
    start();
    rename("Off", Qt::Key_Return);
    EXPECT_THAT(takeCalls(), IsEmpty());

    clickButton("connectSwitch");
    waitForText("100001");
    waitForRequests("DELETE transfers");
    EXPECT_THAT(takeCalls(), ElementsAre("POST clients", "POST pincodes", "DELETE transfers"));

    const std::tuple<QString, Qt::Key, QString> renamings[] = {
        {"Edit Bay", Qt::Key_Return, "Edit Bay"},
        {"Edit Bay", Qt::Key_Tab, "Edit Bay"},
        {"", Qt::Key_Return, host::hostName()}};
    for (const auto& [typed, end, sent] : renamings) {
        rename(typed, end);
        waitForRequests("PUT clients/*");
        EXPECT_EQ(requests("PUT clients/*").first().json()["name"].toString(), sent);
        EXPECT_EQ(find<QLineEdit>("connectionName")->text(), sent);
        EXPECT_THAT(takeCalls(), ElementsAre("PUT clients/client-1"));
    }

    clickButton("Revoke Access");
    waitForText("100002");
    takeCalls();

    clickButton("connectSwitch");
    EXPECT_EQ(find<QLabel>("connectCode")->text(), "");
    EXPECT_FALSE(find("copyPincode")->isEnabled());
    waitForRequests("DELETE clients/*");
    EXPECT_THAT(takeCalls(), ElementsAre("DELETE clients/client-1"));
}

TEST_F(ConnectInTheApplication, EachStartRegistersOnceAsTheSameComputer)
{
    start();
    waitForText("100001");
    EXPECT_TRUE(find<QAbstractButton>("connectSwitch")->isChecked());
    app->restart();
    waitForRequests("POST pincodes", 2);

    const auto registrations = requests("POST clients");
    ASSERT_EQ(registrations.size(), 2);
    EXPECT_EQ(registrations[0].json()["name"].toString(), host::hostName());
    EXPECT_EQ(registrations[0].json()["external_id"], registrations[1].json()["external_id"]);
    EXPECT_TRUE(requests("DELETE clients/*").isEmpty());
}

TEST_F(ConnectInTheApplication, OnAndAtOnceOffLeavesNoClient)
{
    storeSwitch(false);
    start();
    clickButton("connectSwitch");
    clickButton("connectSwitch");
    waitForRequests("DELETE clients/*");
    EXPECT_TRUE(waitUntil([&] { return service.registeredClients().isEmpty(); }));
}

TEST_F(ConnectInTheApplication, IndicationsLastTwoSecondsFromTheLastPress)
{
    start();
    waitForText("100001");
    Clock::setRate(0);
    const auto showsAfter = [](Clock::Duration time, const QString& text) {
        Clock::advance(time);
        QCoreApplication::processEvents();
        return showsText(text);
    };
    for (const auto& [button, text] :
         {std::pair("copyPincode", "Copied"), {"Revoke Access", "Revoking access"}}) {
        clickButton(button);
        EXPECT_TRUE(showsAfter(1s, text));
        clickButton(button);
        EXPECT_TRUE(showsAfter(1900ms, text));
        EXPECT_FALSE(showsAfter(100ms, text));
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "100001");

    Clock::setRate(10);
    waitForText("100002");
    EXPECT_EQ(takeCalls().filter("subscribers").size(), 1);
}

TEST_F(ConnectInTheApplication, ARefusedRevokingIsNotTakenForSuccess)
{
    start();
    waitForText("100001");
    service.server().script(ConnectService::pattern("DELETE subscribers*"),
                            HttpReply::withStatus(403));
    clickButton("Revoke Access");
    waitForText("Paired devices may still have access.");
}

TEST_F(ConnectInTheApplication, TheCodeFollowsTheAppearance)
{
    start();
    waitForText("100001");
    EXPECT_TRUE(find<QLabel>("connectCode")->text().contains("#ffffff"));
    find<QVIPreferencesConnectViewController>()->window()->setPalette(QPalette(Qt::white));
    EXPECT_TRUE(find<QLabel>("connectCode")->text().contains("#000000"));
}

TEST_F(ConnectInTheApplication, WithoutAddressesThePaneSaysSo)
{
    const DesktopSpy desktop;
    UserDefaults::standard().remove(serviceSettingKey(Service::connect));
    start();
    waitForText("No connect service is configured.");
    clickButton("Go to Connect");
    clickButton("OK", findAlert("No connect web page"));

    UserDefaults::standard().setValue("ConnectURL", "https://connect.example/app");
    clickButton("Go to Connect");
    waitFor("the browser", [&] { return !desktop.opened().empty(); });
    EXPECT_THAT(desktop.opened(), ElementsAre("https://connect.example/app"));
}

TEST_F(ConnectInTheApplication, AnArchiveIsOneGroupAndThenUpdatesUntilItHasCompleted)
{
    const TemporaryFolder disk;
    disk.write("Card/a.mov", randomBytes(300'000));
    disk.write("Card/b.mov", randomBytes(200'000));
    startWithTape();
    waitForText("100001");
    const auto waitForState = [&](const QString& state) {
        waitFor(state, [&] {
            return !requests("PUT transfers/*").empty()
                   && requests("PUT transfers/*").last().json()["state"] == state;
        });
    };

    app->library.inject(
        kTape, {.effect = sim::Effect::Pause, .operation = sim::Operation::Read, .path = "b.mov"});
    app->archive({disk / "Card"});
    waitForState("transferring");
    app->library.clearFaults();
    waitForState("completed");

    ASSERT_EQ(requests("POST transfer-groups").size(), 1);
    const QJsonValue created =
        requests("POST transfer-groups").first().json()["transfers"].toArray().at(0);
    EXPECT_EQ(created["source"]["name"].toString(), "Card");
    EXPECT_EQ(created["source"]["kind"].toString(), "msdos");
    EXPECT_EQ(created["destination"]["kind"].toString(), "lto");

    qint64 sequenceIndex = created["sequence_index"].toInteger();
    const auto updates = requests("PUT transfers/" + created["external_id"].toString());
    for (const HttpRequest& update : updates) {
        EXPECT_GT(update.json()["sequence_index"].toInteger(), sequenceIndex);
        sequenceIndex = update.json()["sequence_index"].toInteger();
    }
    // Each byte is copied, and read on both sides.
    EXPECT_EQ(updates.last().json()["total_size"].toInteger(), 3 * 500'000);
    EXPECT_EQ(updates.last().json()["uploaded_size"].toInteger(), 3 * 500'000);

    service.server().clearRequests();
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(ConnectInTheApplication, AFinalUpdateKeepsLargeSizesAndItsFailureIsLogged)
{
    start();
    waitForText("100001");
    const LogSpy log;
    const auto node = startTransfer();
    node->setTotalUnitCount(18'000'000'000'000);
    node->addCompletedUnitCount(5'000'000'000, 300'000'000, 59'000);
    waitForRequests("POST transfer-groups");
    service.server().route(ConnectService::pattern("PUT transfers/*"), HttpReply::withStatus(404));
    node->setState(State::FatalError);
    waitFor("the error", [&] { return log.contains("Connect - Server error: "); });

    const QJsonObject last = requests("PUT transfers/*").last().json();
    EXPECT_EQ(last["state"].toString(), "failed");
    EXPECT_EQ(last["total_size"].toInteger(), 18'000'000'000'000);
    EXPECT_EQ(last["uploaded_size"].toInteger(), 5'000'000'000);
    EXPECT_EQ(last["upload_speed"].toInteger(), 300'000'000);
    EXPECT_EQ(last["time_remaining"].toInteger(), 59'000);
}

TEST_F(ConnectInTheApplication, NothingIsReportedWhileOffNotEvenOfAnEarlierTransfer)
{
    const TemporaryFolder disk;
    startWithTape();
    waitForText("100001");
    const auto earlier = startTransfer();
    waitForRequests("POST transfer-groups");
    clickButton("connectSwitch");
    waitForRequests("DELETE clients/*");
    service.server().clearRequests();

    earlier->setState(State::Copying);
    app->archive({disk.write("clip.mov", "picture")});
    app->waitForTransfers();
    app->restart();
    EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST_F(ConnectInTheApplication, ADeadOrSilentServiceHoldsUpNeitherAnArchiveNorTheQuit)
{
    const TemporaryFolder disk;
    service.server().route("*", HttpReply::silence());
    for (const bool isDead : {false, true}) {
        SCOPED_TRACE(isDead ? "dead" : "silent");
        if (isDead) {
            UserDefaults::standard().setValue(serviceSettingKey(Service::connect),
                                              HttpServer().url().toString());
        }
        startWithTape();
        if (!isDead)
            waitForRequests("POST clients");

        app->archive({disk.write(isDead ? "dead.mov" : "silent.mov", randomBytes(2'000'000))});
        app->waitForTransfers();
        waitForText("Completed");
        app.reset();
    }
    // Had anything waited for the first request's time-out, the next would have gone out.
    EXPECT_THAT(service.calls(), ElementsAre("POST clients"));
}

} // namespace
} // namespace orvane::test
