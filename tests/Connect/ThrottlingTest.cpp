#include "Connect/Network/Throttling.h"

#include "tests/Connect/Samples.h"
#include "tests/Connect/SteppedService.h"
#include "tests/support/Testing.h"

namespace orvane::test {
namespace {

using State = Transfer::State;
using testing::ElementsAre;

auto rateHeaders(const char* limit, const char* remaining, const char* preferred, const char* stale)
{
    decltype(HTTPResponse::headers) headers{{"x-ratelimit-limit", limit},
                                            {"X-RateLimit-Remaining", remaining},
                                            {"X-Transfer-Preferred-Updaterate", preferred},
                                            {"X-Transfer-Stale-Timeout", stale}};
    headers.removeIf([](const auto& field) { return field.second.isNull(); });
    return headers;
}

class ThrottlingTest : public testing::Test {
protected:
    void report(const TransferUpdate& update)
    {
        if (throttling.threadSafeUpdateScheduledTransferRequest(update))
            throttling.sendIfIdle();
        else
            throttling.scheduleRequest(update);
    }

    void reportAt(double time, qint64 uploadedSize, State state = State::transferring)
    {
        service.runUntil(time);
        report(sampleUpdate(transfer, uploadedSize, state));
    }

    const QUuid transfer = QUuid::createUuid();
    SteppedService service;
    Throttling throttling{service.network(), service.clock()};
};

TEST_F(ThrottlingTest, SendsByPriorityOneSecondFromStartToStart)
{
    service.latency = 0.25;
    throttling.scheduleRequest(DiskDelete{"first"});
    report(sampleUpdate(QUuid::createUuid(), 1));
    report(sampleUpdate(QUuid::createUuid(), 2, State::stopped));
    throttling.scheduleRequest(TransferDeleteStale{});
    throttling.scheduleRequest(ClientDelete{"7"});
    service.runUntil(1.5);
    service.latency = 1.5;
    service.runUntil(10);

    ASSERT_THAT(service.times(), ElementsAre(0, 1, 2, 3.5, 5));
    EXPECT_EQ(service.calls[1].line, "DELETE clients/7");
    EXPECT_EQ(service.calls[2].line, "DELETE transfers");
    EXPECT_THAT(service.updates(), ElementsAre("3.5: 2", "5: 1"));
}

TEST_F(ThrottlingTest, SpacesATransfersUpdatesRepeatsTheLastAndFallsSilentAfterTheFinalOne)
{
    for (int second = 0; second < 20; ++second)
        reportAt(second, second);
    reportAt(130, 1000, State::completed);
    service.runUntil(10'000);

    EXPECT_THAT(service.updates(),
                ElementsAre("0: 0", "12: 11", "24: 19", "74: 19", "124: 19", "136: 1000"));
    EXPECT_EQ(service.calls.back().body["sequence_index"], 6);
    EXPECT_FALSE(throttling.isSending());
}

TEST_F(ThrottlingTest, AnUpdateThatMustWaitHoldsNoOtherBack)
{
    reportAt(0, 1);
    reportAt(5, 2);
    report(sampleUpdate(QUuid::createUuid(), 500));
    service.runUntil(20);
    EXPECT_THAT(service.updates(), ElementsAre("0: 1", "6: 500", "12: 2"));
}

TEST_F(ThrottlingTest, AReplacedUpdateNeverCompletesAndAHeartbeatCompletesAgain)
{
    std::vector<int> completed;
    for (const int size : {1, 2, 3}) {
        TransferUpdate update = sampleUpdate(transfer, size);
        update.completion = [&, size](const auto&) { completed.push_back(size); };
        report(update);
    }
    service.runUntil(70);
    EXPECT_THAT(completed, ElementsAre(1, 3, 3));
}

TEST_F(ThrottlingTest, FoldsIntoACreationOnlyUntilThatIsSent)
{
    const QUuid single = QUuid::createUuid();
    service.latency = 0.5;
    throttling.scheduleRequest(PincodeDelete{});
    throttling.scheduleRequest(sampleGroup(transfer));
    throttling.scheduleRequest(TransferCreate{single, sampleDisk()});
    report(sampleUpdate(single, 40));
    reportAt(0.5, 500);
    reportAt(1.25, 600);
    service.runUntil(10);

    ASSERT_EQ(service.calls.size(), 4u);
    const QJsonValue entry = service.calls[1].body.value("transfers")[0];
    EXPECT_EQ(entry["uploaded_size"], 500);
    EXPECT_EQ(entry["state"], "transferring");
    EXPECT_EQ(entry["sequence_index"], 0);
    EXPECT_EQ(service.calls[2].body["uploaded_size"], 40);
    EXPECT_THAT(service.updates(), ElementsAre("3: 600"));
}

TEST_F(ThrottlingTest, TheRateHeadersChangeAllThreeIntervals)
{
    service.headers = rateHeaders("120", "0", "+30", "20.5");
    reportAt(0, 1);
    throttling.scheduleRequest(PincodeDelete{});
    reportAt(0, 2);
    service.runUntil(13);
    EXPECT_THAT(service.times(), ElementsAre(0, 0.5, 2, 12.5));
}

TEST(RateLimitsTest, AnIncompleteOrUnusableSetIsIgnored)
{
    for (const auto& headers :
         {rateHeaders("120", "1", "5", nullptr), rateHeaders("120", "", "5", "60"),
          rateHeaders("60.0", "1", "5", "60"), rateHeaders("0", "1", "5", "60"),
          rateHeaders("-1", "1", "5", "60"), rateHeaders("60", "1", "0", "60"),
          rateHeaders("60", "1", "5", "soon"), rateHeaders("99999999999999999999", "1", "5", "60")})
        EXPECT_FALSE(RateLimits::announcedBy({200, headers}));
}

TEST(RetryTest, EachFailureEndsTheRequestOrCountsAgainstItsOwnCounter)
{
    struct Case {
        int status;
        int timeouts;
        int errors;
    };
    // The stepped service's 200 holds no pincode, so it does not decode.
    for (const Case expected : {Case{0, 0, 0},
                                {401, 0, 0},
                                {404, 0, 0},
                                {422, 0, 0},
                                {599, 0, 0},
                                {200, 0, 3},
                                {429, 0, 3},
                                {500, 0, 3},
                                {598, 0, 3},
                                {408, 3, 0},
                                {502, 3, 0},
                                {503, 3, 0},
                                {504, 3, 0}}) {
        SCOPED_TRACE(expected.status);
        SteppedService service;
        service.status = expected.status;
        Throttling throttling(service.network(), service.clock());
        int failures = 0;
        throttling.scheduleRequest(PincodeCreate{[&](const auto& result) { failures += !result; }});
        service.runUntil(100);

        const bool isRetried = expected.timeouts + expected.errors > 0;
        EXPECT_EQ(service.calls.size(), isRetried ? 4u : 1u);
        EXPECT_EQ(failures, isRetried ? 0 : 1);
        EXPECT_EQ(throttling.timeoutCounter().current, expected.timeouts);
        EXPECT_EQ(throttling.errorCounter().current, expected.errors);
    }
}

TEST_F(ThrottlingTest, AStoppedLoopTriesOncePerSchedulingWithinTheRateAndOnlySuccessResetsIt)
{
    service.statuses = {503, 503, 503, 503, 503, 401};
    throttling.scheduleRequest(ClientDelete{"7"});
    service.runUntil(3.5);
    throttling.scheduleRequest(PincodeDelete{});
    service.runUntil(100);
    EXPECT_THAT(service.times(), ElementsAre(0, 1, 2, 3, 4));

    throttling.sendIfIdle();
    service.runUntil(100.5);
    EXPECT_EQ(throttling.timeoutCounter().current, 3);
    service.runUntil(200);
    EXPECT_EQ(service.calls.back().line, "DELETE pincodes");
    EXPECT_EQ(throttling.timeoutCounter().current, 0);
}

TEST_F(ThrottlingTest, NoProgressFollowsTheFinalUpdate)
{
    // The final update comes while the progress is in flight, then while it waits for its retry.
    service.latency = 0.5;
    for (const double finalDelay : {0.25, 5.0}) {
        const QUuid id = QUuid::createUuid();
        const double start = finalDelay * 4000;
        service.runUntil(start);
        service.calls.clear();
        service.statuses = {500};
        report(sampleUpdate(id, 1));
        service.runUntil(start + finalDelay);
        report(sampleUpdate(id, 1000, State::completed));
        service.runUntil(start + 1000);

        ASSERT_EQ(service.calls.size(), 2u);
        EXPECT_EQ(service.calls.back().body["state"], "completed");
    }
}

TEST_F(ThrottlingTest, AnOutageLeavesNoBacklogOfHeartbeats)
{
    reportAt(0, 1);
    service.runUntil(1);
    service.status = 503;
    for (int second = 200; second < 1000; ++second)
        reportAt(second, second);
    service.runUntil(2000);
    service.status = 200;
    service.calls.clear();

    reportAt(2000, 999);
    reportAt(2020, 1000, State::completed);
    service.runUntil(10'000);
    EXPECT_THAT(service.updates(), ElementsAre("2000: 1", "2012: 999", "2024: 1000"));
}

TEST_F(ThrottlingTest, AFinalUpdateDuringAnOutageIsTheOnlyOneSentAfterIt)
{
    reportAt(0, 1);
    service.runUntil(1);
    service.status = 503;
    reportAt(500, 2);
    reportAt(600, 1000, State::failed);
    service.runUntil(700);
    service.status = 200;
    service.calls.clear();

    throttling.sendIfIdle();
    service.runUntil(10'000);
    EXPECT_THAT(service.updates(), ElementsAre("700: 1000"));
}

TEST_F(ThrottlingTest, ForgottenTransfersGetNoHeartbeatEvenWithAnUpdateInFlight)
{
    service.latency = 0.5;
    reportAt(0, 1);
    reportAt(0.25, 2);
    throttling.forgetTransfers();
    service.runUntil(1000);
    EXPECT_THAT(service.updates(), ElementsAre("0: 1"));
}

} // namespace
} // namespace orvane::test
