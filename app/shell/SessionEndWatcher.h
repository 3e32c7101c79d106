#pragma once

#include "platform/TerminationSignals.h"

#include <QPointer>

namespace orvane {

class AppDelegate;

/// Sends the system's requests to end, a signal or a logout, through the delegate's tear-down, so
/// that the tapes get their indexes first. main() owns it.
class SessionEndWatcher : public QObject {
public:
    /// Make it before the delegate: a signal that comes during start-up then waits for its end.
    SessionEndWatcher();

    void setDelegate(AppDelegate* delegate);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void quit();

    QPointer<AppDelegate> m_delegate;
    TerminationSignals m_signals;
};

} // namespace orvane
