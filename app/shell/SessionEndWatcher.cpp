#include "app/shell/SessionEndWatcher.h"

#include "app/shell/AppDelegate.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace orvane {

SessionEndWatcher::SessionEndWatcher(AppDelegate& delegate)
    : m_delegate(delegate)
    , m_signals([&delegate] { delegate.quitImmediately(); })
{
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (!m_delegate.isBusy() || !session.allowsInteraction())
            return;
        session.cancel();
        m_delegate.quit(); // Tells the user why.
    });
}

bool SessionEndWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != qGuiApp)
        return false;
    event->ignore();
    m_delegate.quitImmediately();
    return true;
}

} // namespace orvane
