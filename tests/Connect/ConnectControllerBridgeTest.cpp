#include "tests/Connect/ConnectFixture.h"

#include "platform/Queues.h"

namespace orvane::test {
namespace {

using State = ConnectTransferStateBridge;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr qint64 kTotalSize = 18'000'000'000'001;

class BridgeTest : public ConnectFixture {
protected:
    ConnectCompletionHandler recordOutcome()
    {
        return bindToMain(&context, [this](const std::optional<Error>& error) {
            outcomes.append(error ? error->description : "success");
        });
    }

    void registerClient()
    {
        bridge->resetClient("Studio");
        settle();
        service.server().clearRequests();
    }

    void startTransfer()
    {
        const auto source =
            ConnectDiskCreateBridge::source(QUuid::createUuid(), "Card", 0, "msdos");
        const auto tape = ConnectDiskCreateBridge::destination(QUuid::createUuid(), "A1", 0, "lto");
        const ConnectTransferCreateBridge transfer(transferID, source, tape, "Waiting", kTotalSize,
                                                   1, 2, 3, State::queued, options);
        bridge->createTransferGroup({QUuid::createUuid(), source, {transfer}, options});
    }

    void report(qint64 uploadedSize, State state, ConnectCompletionHandler completion = {})
    {
        bridge->updateTransfer({transferID, "Busy", uploadedSize, 20, 30, state, kTotalSize,
                                options, std::move(completion)});
    }

    const QUuid transferID = QUuid::createUuid();
    const ConnectTransferOptionsBridge options{true, false};
    QObject context;
    QStringList outcomes;
};

TEST_F(BridgeTest, RegistersRenamesRevokesResetsAndDeletes)
{
    QStringList events;
    QObject::connect(bridge.get(), &ConnectControllerBridge::pincodeWillChange,
                     [&] { events << "will"; });
    QObject::connect(bridge.get(), &ConnectControllerBridge::pincodeChanged,
                     [&] { events << "did"; });
    bridge->setPincodeDidChangeBlock([&](const auto& code) { events << code.value_or("none"); });

    bridge->resetClient("Studio", "", recordOutcome());
    settle();
    EXPECT_THAT(events, ElementsAre("will", "100001", "did"));
    bridge->updateConnectionName("Edit");
    bridge->revokeAllConnections(recordOutcome());
    settle();
    EXPECT_EQ(bridge->pincode(), "100002");
    bridge->resetClient("Edit", "", recordOutcome());
    settle();
    bridge->deleteClient(recordOutcome());
    settle();

    EXPECT_THAT(service.calls(),
                ElementsAre("POST clients", "POST pincodes", "DELETE transfers",
                            "PUT clients/client-1", "DELETE subscribers", "DELETE pincodes",
                            "POST pincodes", "DELETE clients/client-1", "POST clients",
                            "POST pincodes", "DELETE clients/client-2"));
    EXPECT_THAT(outcomes, ElementsAre("success", "success", "success", "success"));
    EXPECT_EQ(bridge->pincode(), std::nullopt);
    const QList<HttpRequest> registrations = requests("POST clients");
    EXPECT_FALSE(registrations[0].json().contains("product_key"));
    EXPECT_EQ(registrations[0].json().value("external_id"),
              registrations[1].json().value("external_id"));
}

TEST_F(BridgeTest, WithoutARegistrationThereIsNothingToRenameOrDelete)
{
    bool hasSucceeded = false;
    bridge->updateConnectionName("Edit");
    bridge->deleteClient([&](const auto& error) { hasSucceeded = !error; });
    EXPECT_TRUE(hasSucceeded);
    settle();
    EXPECT_THAT(service.calls(), IsEmpty());
}

TEST_F(BridgeTest, SwitchingFasterThanTheServiceAnswersEndsInTheLastState)
{
    failNext("POST clients", 503); // Keeps the registration pending for a second.
    bridge->resetClient("Studio");
    bridge->deleteClient(recordOutcome());
    settle();
    EXPECT_THAT(service.calls(),
                ElementsAre("POST clients", "POST clients", "DELETE clients/client-1"));
    EXPECT_THAT(outcomes, ElementsAre("success"));

    bridge->resetClient("Studio");
    bridge->deleteClient();
    bridge->resetClient("Studio");
    settle();
    EXPECT_THAT(service.registeredClients(), ElementsAre("client-3"));
    EXPECT_TRUE(bridge->pincode());
}

TEST_F(BridgeTest, ARefusalReachesTheHandlerAndKeepsTheRegistration)
{
    registerClient();
    failNext("DELETE subscribers", 403);
    bridge->revokeAllConnections(recordOutcome());
    settle();
    failNext("DELETE clients/*", 422);
    bridge->resetClient("Studio", "", recordOutcome());
    settle();
    bridge->updateConnectionName("Edit");
    settle();

    EXPECT_THAT(outcomes, ElementsAre("Unexpected status code: 403", "Unprocessable Content"));
    EXPECT_THAT(service.calls(),
                ElementsAre("DELETE subscribers", "DELETE pincodes", "POST pincodes",
                            "DELETE clients/client-1", "PUT clients/client-1"));
}

TEST_F(BridgeTest, ReportsATransferFromAnotherThreadWithItsTrueSizes)
{
    registerClient();
    startTransfer();
    settle();
    runOffMainThread([this] {
        for (qint64 step = 1; step <= 2000; ++step)
            report(kTotalSize / 2000 * step, State::transferring);
        report(kTotalSize, State::completed, recordOutcome());
    });
    settle();

    const QJsonValue created = requests("POST transfer-groups").at(0).json().value("transfers")[0];
    EXPECT_EQ(created["total_size"].toInteger(), kTotalSize);
    EXPECT_EQ(created["uploaded_size"], 1);
    EXPECT_EQ(created["destination"]["kind"], "lto");
    EXPECT_EQ(created["options"]["show_transfer_speeds"], false);
    int sequenceIndex = 0;
    for (const HttpRequest& update : requests("PUT transfers/*"))
        EXPECT_EQ(update.json().value("sequence_index"), ++sequenceIndex);
    const QJsonObject last = service.server().requests().last().json();
    EXPECT_EQ(last["state"], "completed");
    EXPECT_EQ(last["uploaded_size"].toInteger(), kTotalSize);
    EXPECT_EQ(last["upload_speed"], 20);
    EXPECT_EQ(last["time_remaining"], 30);
    EXPECT_THAT(outcomes, ElementsAre("success"));
}

TEST_F(BridgeTest, HeartbeatsFollowTheProgramsClockUntilTheClientIsDeleted)
{
    registerClient();
    report(1, State::transferring);
    settle();
    Clock::setRate(500);
    ASSERT_TRUE(waitUntil([this] { return requests("PUT transfers/*").size() >= 3; }));

    bridge->deleteClient(recordOutcome());
    ASSERT_TRUE(waitUntil([this] { return !outcomes.isEmpty(); }));
    Clock::sleepFor(120s);
    settle();
    EXPECT_EQ(service.calls().last(), "DELETE clients/client-1");
}

TEST_F(BridgeTest, FourUnavailableAnswersStopTheLoopAndAfterThemTheFinalStateComesLast)
{
    registerClient();
    startTransfer();
    settle();
    service.server().script(ConnectService::pattern("PUT transfers/*"), HttpReply::withStatus(503),
                            4);
    report(1, State::transferring);
    Clock::setRate(500);
    ASSERT_TRUE(waitUntil([this] { return requests("PUT transfers/*").size() >= 4; }));
    Clock::sleepFor(300s); // Six heartbeat periods.
    settle();
    EXPECT_EQ(requests("PUT transfers/*").size(), 4);

    report(2, State::transferring);
    report(kTotalSize, State::completed, recordOutcome());
    ASSERT_TRUE(waitUntil([this] { return !outcomes.isEmpty(); }));
    Clock::sleepFor(300s);
    settle();
    const QList<HttpRequest> updates = requests("PUT transfers/*");
    // The refused update goes once more, and the second is overtaken by the final one.
    ASSERT_EQ(updates.size(), 6);
    EXPECT_EQ(updates[4].json()["uploaded_size"], 1);
    EXPECT_EQ(updates.last().json()["state"], "completed");
    EXPECT_EQ(updates.last().json()["uploaded_size"].toInteger(), kTotalSize);
    EXPECT_THAT(outcomes, ElementsAre("success"));
}

TEST_F(BridgeTest, ASilentServiceHoldsUpNeitherReportsNorQuitting)
{
    service.server().route("*", HttpReply::silence());
    bridge->resetClient("Studio", "", recordOutcome());
    bridge->resetClient("Studio");
    ASSERT_TRUE(waitUntil([this] { return !service.calls().isEmpty(); }));
    startTransfer();
    report(1, State::transferring);

    bridge.reset();
    QCoreApplication::processEvents();
    EXPECT_THAT(outcomes, ElementsAre("Request error. Cancelled."));
    EXPECT_THAT(service.calls(), ElementsAre("POST clients"));
}

TEST_F(BridgeTest, WithNoServiceReportsAreDroppedAndRegisteringSaysWhy)
{
    UserDefaults::standard().remove(serviceSettingKey(Service::connect));
    startTransfer();
    report(1, State::failed, recordOutcome());
    bridge->resetClient("Studio", "", recordOutcome());
    settle();
    EXPECT_THAT(outcomes, ElementsAre("Request error. No service is configured."));
}

} // namespace
} // namespace orvane::test
