#include "app/preflight/KeySequenceMonitor.h"

#include "platform/Queues.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace orvane {

KeySequenceMonitor::KeySequenceMonitor(QList<int> sequence, std::function<void()> onTyped)
    : m_sequence(std::move(sequence))
    , m_onTyped(bindToMain(this, std::move(onTyped)))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool KeySequenceMonitor::eventFilter(QObject* receiver, QEvent* event)
{
    // A key passes its window once, and then any number of widgets.
    if (event->type() != QEvent::KeyRelease || !receiver->isWindowType())
        return false;
    if (const auto* release = static_cast<QKeyEvent*>(event); !release->isAutoRepeat())
        keyReleased(release->key());
    return false;
}

void KeySequenceMonitor::keyReleased(int key)
{
    m_matched = key == m_sequence[m_matched] ? m_matched + 1 : 0;
    if (m_matched < m_sequence.size())
        return;
    m_matched = 0;
    m_onTyped();
}

} // namespace orvane
