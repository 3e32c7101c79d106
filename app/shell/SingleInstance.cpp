#include "app/shell/SingleInstance.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Queues.h"
#include "platform/Text.h"

#include <QDataStream>
#include <QLocalSocket>

#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

namespace {

/// An instance that is quitting may have a tape's index to write first.
constexpr auto kLongestWait = 20min;
constexpr auto kRetryInterval = 100ms;
constexpr char kReceived = '+';
/// A later launch sends its message at once, so a sender that has not finished in a few seconds
/// is stuck or hostile, and a few of them at a time are plenty.
constexpr auto kLongestMessage = 5s;
constexpr std::size_t kMostSenders = 8;

/// The lock lies beside what it protects, and holds the socket's path: a launch from cron or ssh
/// has another runtime folder, and must find the running instance all the same.
std::string lockPath()
{
    return joinPath(places::dataFolder(), ".instance.lock");
}

bool isSameUser(const QLocalSocket& socket)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
}

} // namespace

Result<SingleInstance::Outcome> SingleInstance::claim(const QByteArrayList& urls)
{
    auto lock = qvi_applicationSupportDirectory().and_then([](const std::string&) {
        return FileDescriptor::open(lockPath(), O_RDWR | O_CREAT, 0600);
    });
    if (!lock)
        return failure(lock.error());

    const auto deadline = Clock::now() + kLongestWait;
    while (::flock(lock->get(), LOCK_EX | LOCK_NB) < 0) {
        if (errno != EWOULDBLOCK)
            return posixFailure(errno, lockPath());
        if (handOver(urls))
            return Outcome::handedOver;
        if (Clock::now() > deadline)
            return posixFailure(ETIMEDOUT, lockPath());
        Clock::sleepFor(kRetryInterval);
    }

    m_lock = std::move(*lock);
    if (const auto listening = listen(); !listening)
        qWarning("Later launches cannot reach this one: %s",
                 qPrintable(listening.error().toString()));
    return Outcome::first;
}

Result<void> SingleInstance::listen()
{
    // Named after the lock, since instances with other support folders may share this folder.
    const std::string name = qvi_hash(toQString(lockPath())).left(8).toStdString() + ".socket";
    const std::string path = joinPath(places::runtimeFolder(), name);
    if (auto created = createDirectories(places::runtimeFolder(), 0700); !created)
        return created;

    ::unlink(path.c_str());
    if (!m_server.listen(toQString(path)))
        return failure(
            {.domain = kPosixErrorDomain, .code = EIO, .description = m_server.errorString()});
    ::chmod(path.c_str(), 0600);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server.nextPendingConnection())
            receive(socket);
    });
    return checkSystemCall(::ftruncate(m_lock.get(), 0)).and_then([&] {
        return m_lock.write(path);
    });
}

bool SingleInstance::handOver(const QByteArrayList& urls)
{
    QLocalSocket socket;
    socket.connectToServer(toQString(readFile(lockPath()).value_or("")));
    if (!socket.waitForConnected() || !isSameUser(socket))
        return false;

    // No time limit: sending again to an instance that is merely slow would run a command twice.
    QDataStream stream(&socket);
    stream << urls;
    socket.flush();
    return socket.waitForReadyRead(-1) && socket.read(1).startsWith(kReceived);
}

void SingleInstance::receive(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!isSameUser(*socket))
        return socket->abort();
    if (m_senders.size() >= kMostSenders) {
        if (!std::exchange(m_hasRefused, true))
            sendLogMessage(QString("URL Scheme - Refused later launches while %1 others are "
                                   "still sending")
                               .arg(kMostSenders));
        return socket->abort();
    }

    // What Qt holds of a message stays within what a message may be, and the time to send all of
    // it counts from the connection, so that neither silence nor a trickle keeps it open.
    socket->setReadBufferSize(LaunchMessage::kLargest + 1);
    m_senders[socket].deadline = runOnMainAfter(kLongestMessage, [socket] {
        sendLogMessage(QString("URL Scheme - Dropped a later launch that had not sent its whole "
                               "message after %1 seconds")
                           .arg(std::chrono::seconds(kLongestMessage).count()));
        socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { release(socket); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
}

void SingleInstance::read(QLocalSocket* socket)
{
    const auto sender = m_senders.find(socket);
    if (sender == m_senders.end())
        return; // Its message has been taken.
    if (!m_server.isListening())
        return socket->abort();

    LaunchMessage& message = sender->second.message;
    const auto reading = message.take(socket->readAll());
    if (reading == LaunchMessage::Reading::incomplete)
        return;
    if (reading == LaunchMessage::Reading::tooLarge) {
        sendLogMessage(QString("URL Scheme - Dropped a later launch's message, which is larger "
                               "than %1 MiB")
                           .arg(LaunchMessage::kLargest >> 20));
        return socket->abort();
    }

    const QByteArrayList urls = message.urls();
    if (message.refused() > 0)
        sendLogMessage(QString("URL Scheme - Took the first %1 of a later launch's %2 URLs and "
                               "refused the rest")
                           .arg(LaunchMessage::kMostURLs)
                           .arg(LaunchMessage::kMostURLs + message.refused()));
    release(socket);
    // One message to a connection: the sender reads the answer before it sees the end.
    socket->putChar(kReceived);
    socket->disconnectFromServer();
    emit launched(urls);
}

void SingleInstance::release(QLocalSocket* socket)
{
    m_senders.erase(socket);
    if (m_senders.size() < kMostSenders)
        m_hasRefused = false;
}

} // namespace orvane
