#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace orvane {

/// What a control does when it is used, for as long as the object that asked for it lives.
struct TargetAction {
    QPointer<QObject> target;
    std::function<void()> action;

    void send() const
    {
        // A copy, because the action may replace itself.
        if (const auto run = action; target && run)
            run();
    }
};

} // namespace orvane
