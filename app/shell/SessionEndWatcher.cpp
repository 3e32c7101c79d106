#include "app/shell/SessionEndWatcher.h"

#include "app/shell/AppDelegate.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace orvane {

SessionEndWatcher::SessionEndWatcher()
    : m_signals([this] { quit(); })
{
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& session) {
        if (!m_delegate || !m_delegate->isBusy() || !session.allowsInteraction())
            return;
        session.cancel();
        m_delegate->quit(); // Tells the user why.
    });
}

void SessionEndWatcher::setDelegate(AppDelegate* delegate)
{
    m_delegate = delegate;
}

void SessionEndWatcher::quit()
{
    if (m_delegate)
        m_delegate->quitImmediately();
}

bool SessionEndWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Quit || watched != qGuiApp)
        return false;
    event->ignore();
    quit();
    return true;
}

} // namespace orvane
