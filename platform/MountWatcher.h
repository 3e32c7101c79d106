#pragma once

#include "platform/Clock.h"
#include "platform/FileDescriptor.h"

#include <thread>

namespace orvane {

/// Says when the mount table has changed, on a thread of its own and for as long as it lives. One
/// call may stand for several changes; mountTable() tells what they were.
class MountWatcher {
public:
    /// Every change after this returns is followed by a call.
    explicit MountWatcher(Work onChange);

private:
    void watch(const std::stop_token& stop, const Work& onChange) const;

    FileDescriptor m_table;
    FileDescriptor m_wakeUp;
    std::jthread m_thread;
};

} // namespace orvane
