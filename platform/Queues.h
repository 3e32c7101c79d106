#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <stop_token>

namespace orvane {

bool isMainThread();

/// Queues `work` for the main thread's event loop, also when called there. Order is kept.
void runOnMain(Work work);

/// Runs `work` on the main thread and returns when it is done.
void runOnMainAndWait(const Work& work);

DelayedWork runOnMainAfter(Clock::Duration delay, Work work);

/// Makes a callback that any thread may call: `function` then runs through the main queue with
/// copies of the arguments, unless `context`, an object of the main thread, has gone by then.
template <typename Function>
auto bindToMain(const QObject* context, Function function)
{
    return [context = QPointer(context), function = std::move(function)](auto... arguments) {
        runOnMain([context, function, ... arguments = std::move(arguments)]() mutable {
            if (context)
                function(std::move(arguments)...);
        });
    };
}

/// Runs `work` on a thread of its own, so it may block for as long as it likes.
void runInBackground(Work work);

/// Lets the calling thread, and no other, give way for the processor and the disk to the rest of
/// the program and of the machine; for long work that is not waited for. Where the system refuses,
/// the thread goes on as it was.
void giveWayToOtherWork();

/// Work on a thread of its own, through runInBackground(), that its owner can ask to stop and
/// wait for. Destroying the job asks it to stop and waits, so nothing it uses outlives its owner.
/// Any thread may ask, wait or look; the work itself decides how soon it heeds a stop.
class BackgroundJob {
public:
    BackgroundJob() = default;
    explicit BackgroundJob(std::function<void(std::stop_token)> work);
    ~BackgroundJob();
    BackgroundJob(BackgroundJob&&) noexcept = default;
    BackgroundJob& operator=(BackgroundJob&& other) noexcept;

    void requestStop() const;
    /// Returns once the work has ended; at once for a job that was never started.
    void wait() const;
    bool isDone() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

/// Returns when no background work is left. On the main thread, the main queue is served meanwhile.
void waitForBackgroundWork();

} // namespace orvane
