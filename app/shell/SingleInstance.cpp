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
/// A list of URLs a few MiB long is plenty; a sender that stops in mid-message is stuck or hostile.
constexpr qint64 kLargestMessage = 4 << 20;
constexpr auto kIdleLimit = 5s;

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

/// How many bytes the list that `message` begins announces, so far as its start shows. It reads
/// what QDataStream writes of a QByteArrayList: a count, and each array's length before its bytes.
qint64 announcedSize(const QByteArray& message)
{
    QDataStream stream(message);
    quint32 count = 0;
    stream >> count;
    qint64 size = sizeof count;
    for (quint32 index = 0; index < count && size <= kLargestMessage; ++index) {
        quint32 length = 0;
        stream >> length;
        if (stream.status() != QDataStream::Ok)
            break;
        size += sizeof length;
        qint64 bytes = length == 0xFFFFFFFF ? 0 : length;
        if (length == 0xFFFFFFFE) {
            stream >> bytes;
            size += sizeof bytes;
        }
        size += bytes;
        if (bytes > kLargestMessage || stream.skipRawData(int(bytes)) < bytes)
            break;
    }
    return size;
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

    // What Qt holds of a message stays within what a message may be, and a stuck sender is let go.
    socket->setReadBufferSize(kLargestMessage + 1);
    const auto idle = std::make_shared<DelayedWork>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
        if (!m_server.isListening())
            return socket->abort();
        if (announcedSize(socket->peek(kLargestMessage + 1)) > kLargestMessage) {
            sendLogMessage(QString("URL Scheme - Dropped a later launch's message, which is larger "
                                   "than %1 MiB")
                               .arg(kLargestMessage >> 20));
            return socket->abort();
        }

        QDataStream stream(socket);
        QByteArrayList urls;
        stream.startTransaction();
        stream >> urls;
        if (!stream.commitTransaction()) {
            *idle = runOnMainAfter(kIdleLimit, [socket] {
                sendLogMessage(QString("URL Scheme - Dropped a later launch that stopped for %1 "
                                       "seconds in the middle of its message")
                                   .arg(std::chrono::seconds(kIdleLimit).count()));
                socket->abort();
            });
            return;
        }
        idle->cancel();
        socket->putChar(kReceived);
        socket->flush();
        emit launched(urls);
    });
}

} // namespace orvane
