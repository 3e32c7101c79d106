#pragma once

#include "platform/FileDescriptor.h"

#include <QLocalServer>

namespace orvane {

/// Makes sure that one process at a time uses the support folder: a second one would unmount the
/// first one's tapes. A later launch hands its URLs to the running process instead. main() owns it.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome { first, handedOver };

    /// Becomes the running instance, or hands `urls` to the one that is. While that one is starting
    /// or ending, it waits. Call it before any other start-up work.
    Result<Outcome> claim(const QByteArrayList& urls);

    /// Whether there is a running instance, and it has taken the URLs.
    static bool handOver(const QByteArrayList& urls);

    /// Takes no more launches, which then wait for this process to end.
    void stopListening() { m_server.close(); }

signals:
    /// Another launch by the same user; without URLs it only asks for the window.
    void launched(const QByteArrayList& urls);

private:
    Result<void> listen();
    void receive(QLocalSocket* socket);

    FileDescriptor m_lock;
    QLocalServer m_server;
};

} // namespace orvane
