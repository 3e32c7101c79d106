#pragma once

#include "app/shell/LaunchMessage.h"
#include "platform/Clock.h"
#include "platform/FileDescriptor.h"

#include <QLocalServer>

#include <map>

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
    /// What a later launch has sent so far, and when it runs out of time.
    struct Sender {
        LaunchMessage message;
        DelayedWork deadline;
    };

    Result<void> listen();
    void receive(QLocalSocket* socket);
    void read(QLocalSocket* socket);
    /// The sender no longer counts against the limit.
    void release(QLocalSocket* socket);

    FileDescriptor m_lock;
    /// Before the server, whose sockets leave it as they go.
    std::map<QLocalSocket*, Sender> m_senders;
    bool m_hasRefused = false;
    QLocalServer m_server;
};

} // namespace orvane
