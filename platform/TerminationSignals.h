#pragma once

#include "platform/FileDescriptor.h"

#include <QSocketNotifier>

#include <functional>

namespace orvane {

/// Turns SIGTERM, SIGINT and SIGHUP into a call on the main thread, for as long as it lives.
/// A process has one at a time.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void()> handler);
    ~TerminationSignals();

private:
    FileDescriptor m_event;
    QSocketNotifier m_notifier;
};

} // namespace orvane
