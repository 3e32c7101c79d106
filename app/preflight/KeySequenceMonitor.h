#pragma once

#include <QList>
#include <QObject>

#include <functional>

namespace orvane {

/// Watches the keys that are released in any window of the application, for as long as it lives.
/// It swallows none.
class KeySequenceMonitor : public QObject {
public:
    /// `onTyped` comes through the main queue, so it may destroy the monitor.
    KeySequenceMonitor(QList<int> sequence, std::function<void()> onTyped);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    void keyReleased(int key);

    const QList<int> m_sequence;
    const std::function<void()> m_onTyped;
    qsizetype m_matched = 0;
};

} // namespace orvane
