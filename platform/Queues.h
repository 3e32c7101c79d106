#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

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

/// Returns when no background work is left. On the main thread, the main queue is served meanwhile.
void waitForBackgroundWork();

} // namespace orvane
