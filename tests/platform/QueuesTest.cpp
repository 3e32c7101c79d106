#include "platform/Queues.h"

#include "platform/Log.h"
#include "platform/OneShot.h"
#include "platform/SerialQueue.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>

namespace orvane::test {
namespace {

using testing::ElementsAre;

TEST(Clock, RunsDelayedWorkInOrderUnlessCancelled)
{
    Clock::setRate(0);
    std::vector<int> ran;
    const auto late = runOnMainAfter(20s, [&] { ran.push_back(20); });
    const auto early = runOnMainAfter(10s, [&] { ran.push_back(10); });
    auto cancelledWhenDue = runOnMainAfter(15s, [&] { ran.push_back(15); });
    const auto never = runOnMainAfter(21s, [&] { ran.push_back(21); });

    Clock::advance(20s);
    cancelledWhenDue.cancel();
    QCoreApplication::processEvents();
    EXPECT_THAT(ran, ElementsAre(10, 20));
}

TEST(Clock, CancellingWaitsForAHandOverUnderWay)
{
    // The receiver that a dispatch reaches into ends as soon as cancel() returns.
    Clock::setRate(0);
    auto receiver = std::make_unique<std::vector<Work>>();
    const OneShot<bool> dispatching;
    auto handle = Clock::schedule(
        1s,
        [&dispatching, queue = receiver.get()](Work work) {
            dispatching.set(true);
            std::this_thread::sleep_for(50ms);
            queue->push_back(std::move(work));
        },
        [] {});
    std::jthread advancing([] { Clock::advance(1s); });
    ASSERT_TRUE(dispatching.wait());
    handle.cancel();
    EXPECT_EQ(receiver->size(), 1U);
    receiver.reset();
}

TEST(Clock, WaitsEndByAnswerTimeOrStop)
{
    Clock::setRate(1e5);
    EXPECT_TRUE(Clock::sleepFor(1h));
    EXPECT_EQ(OneShot<int>().waitFor(1h), std::nullopt);

    Clock::setRate(0);
    std::stop_source stop;
    const OneShot<int> answer;
    runInBackground([answer, stop] {
        answer.set(1);
        answer.set(2);
        stop.request_stop();
    });
    EXPECT_FALSE(Clock::sleepFor(1s, stop.get_token()));
    EXPECT_EQ(answer.waitFor(1s), 1);
}

TEST(SerialQueue, FinishesItsBacklogAndMayBeDestroyedByItsOwnWork)
{
    std::vector<int> ran;
    {
        SerialQueue queue("test");
        queue.async([&] { queue.sync([&] { ran.push_back(1); }); });
        queue.async([&] { ran.push_back(2); });
    }
    EXPECT_THAT(ran, ElementsAre(1, 2));

    auto* queue = new SerialQueue("test");
    const OneShot<bool> done;
    queue->async([queue, done] {
        delete queue;
        done.set(true);
    });
    EXPECT_TRUE(done.wait());
}

TEST(MainQueue, BoundCallbacksHopToTheMainThreadWhileTheirContextLives)
{
    auto context = std::make_unique<QObject>();
    std::vector<int> received;
    const auto callback = bindToMain(context.get(), [&](int value) {
        EXPECT_TRUE(isMainThread());
        received.push_back(value);
    });

    runOffMainThread([&] {
        callback(1);
        runOnMainAndWait([&] { received.push_back(2); });
    });
    callback(3);
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_THAT(received, ElementsAre(1, 2));
}

struct News {
    int weight = 0;
};

TEST(NotificationCenter, AnObserverMayEndItselfAndOthersWhileBeingCalled)
{
    const PostingThreadNotification<News> news{"news"};
    const PostingThreadNotification<News> otherNews{"other news"};
    NotificationCenter center;
    int calls = 0;
    NotificationCenter::Token first;
    NotificationCenter::Token second;
    first = center.observe(news, [&](const News& info) {
        first = {};
        second = {};
        calls += info.weight;
    });
    second = center.observe(news, [&] { ADD_FAILURE(); });

    center.post(otherNews, {.weight = 1});
    center.post(news, {.weight = 10});
    center.post(news, {.weight = 100});
    EXPECT_EQ(calls, 10);
}

TEST(NotificationCenter, ObserversRunOnTheThreadThatTheNotificationNames)
{
    const PostingThreadNotification<News> direct{"direct"};
    const MainThreadNotification<News> queued{"queued"};
    NotificationCenter center;
    std::vector<std::pair<int, bool>> calls; // The weight, and whether it came on the main thread.
    const auto note = [&](const News& news) { calls.emplace_back(news.weight, isMainThread()); };
    const auto directObserver = center.observe(direct, note);
    const auto queuedObserver = center.observe(queued, note);

    std::thread([&] {
        center.post(queued, {.weight = 1});
        center.post(direct, {.weight = 2});
        center.post(queued, {.weight = 3});
    }).join();
    EXPECT_THAT(calls, ElementsAre(std::pair(2, false)));
    center.post(queued, {.weight = 4});
    EXPECT_THAT(calls, ElementsAre(std::pair(2, false), std::pair(4, true)));

    QCoreApplication::processEvents();
    EXPECT_THAT(calls, ElementsAre(std::pair(2, false), std::pair(4, true), std::pair(1, true),
                                   std::pair(3, true)));
}

TEST(Log, LinesOfOtherThreadsArriveOnTheMainThreadInOrder)
{
    struct Courier : Loggable {
        QString logDescription() const override { return "on its way"; }
    };
    const LogSpy log;
    std::thread([] {
        Courier().sendInfoLog();
        sendVerboseLogMessage("chatter");
        stackTrace(Courier());
        sendLogMessage("mounted", "ltfs");
    }).join();
    EXPECT_EQ(log.count(), 0u);

    QCoreApplication::processEvents();
    EXPECT_THAT(log.received(),
                ElementsAre(LogLine{.description = "Courier - on its way", .sender = "Orvane"},
                            LogLine{.description = "mounted", .sender = "ltfs"}));
}

} // namespace
} // namespace orvane::test
