#pragma once

#include "platform/TerminationSignals.h"

namespace orvane {

class AppDelegate;

/// Sends the system's requests to end, a signal or a logout, through the delegate's tear-down, so
/// that the tapes get their indexes first. main() owns it.
class SessionEndWatcher : public QObject {
public:
    explicit SessionEndWatcher(AppDelegate& delegate);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    AppDelegate& m_delegate;
    TerminationSignals m_signals;
};

} // namespace orvane
