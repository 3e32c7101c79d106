#include "tests/support/HttpServer.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <system_error>

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::test {
namespace {

constexpr int kForever = -1;

bool matches(const QString& pattern, const HttpRequest& request)
{
    const QString expression = QRegularExpression::escape(pattern).replace("\\*", ".*");
    return QRegularExpression(QRegularExpression::anchoredPattern(expression))
        .match(request.line())
        .hasMatch();
}

/// False once the server stops.
bool awaitSocket(int socket, short events, int stopEvent, int milliseconds = kForever)
{
    std::array<pollfd, 2> watched{{{stopEvent, POLLIN, 0}, {socket, events, 0}}};
    while (::poll(watched.data(), watched.size(), milliseconds) < 0 && errno == EINTR) {
    }
    return watched[0].revents == 0;
}

/// One exchange with a client. No wait in it outlasts the server.
class Connection {
public:
    Connection(int socket, int stopEvent, std::atomic<qint64>& bytesSent)
        : m_socket(socket)
        , m_stopEvent(stopEvent)
        , m_bytesSent(bytesSent)
    {}
    Connection(const Connection&) = delete;
    ~Connection() { ::close(m_socket); }

    std::optional<HttpRequest> readRequest()
    {
        qsizetype headEnd = 0;
        while ((headEnd = m_input.indexOf("\r\n\r\n")) < 0) {
            if (!receive())
                return std::nullopt;
        }
        HttpRequest request = parseHead(m_input.left(headEnd));
        m_input.remove(0, headEnd + 4);
        while (m_input.size() < request.header("Content-Length").toLongLong()) {
            if (!receive())
                return std::nullopt;
        }
        request.body = m_input;
        return request;
    }

    void answer(const HttpReply& reply)
    {
        if (!awaitSocket(m_socket, 0, m_stopEvent, static_cast<int>(reply.delay.count())))
            return;
        switch (reply.delivery) {
        case HttpReply::Delivery::complete: transmit(headOf(reply) + reply.body); return;
        case HttpReply::Delivery::trickled: return trickle(reply);
        case HttpReply::Delivery::endless: return repeat(reply);
        case HttpReply::Delivery::endlessHead:
            if (!transmit("HTTP/1.1 200 Scripted\r\n"))
                return;
            while (transmit(reply.body)) {
            }
            return;
        case HttpReply::Delivery::endlessChunkExtension:
            if (!transmit(headOf(reply, false) + "5;"))
                return;
            while (transmit(reply.body)) {
            }
            return;
        case HttpReply::Delivery::unannounced: transmit(headOf(reply, false) + reply.body); return;
        case HttpReply::Delivery::truncated:
            transmit(headOf(reply) + reply.body.left(reply.body.size() / 2));
            return;
        case HttpReply::Delivery::silence:
            while (receive()) {
            }
            return;
        case HttpReply::Delivery::dropped: return;
        }
    }

private:
    static HttpRequest parseHead(const QByteArray& head)
    {
        const QByteArray firstLine = head.left(head.indexOf("\r\n"));
        const QByteArrayList words = firstLine.split(' ');
        const QUrl target = QUrl::fromEncoded("http://host" + words.value(1));
        return {words.value(0),    target.path(),
                QUrlQuery(target), parseHttpHeaders(head.mid(firstLine.size())),
                QByteArray(),      std::chrono::steady_clock::now()};
    }

    static QByteArray headOf(const HttpReply& reply, bool announcesLength = true)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        if (announcesLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        return head + "Connection: close\r\n\r\n";
    }

    void trickle(const HttpReply& reply)
    {
        transmit(headOf(reply));
        for (qsizetype sent = 0; sent < reply.body.size(); ++sent) {
            transmit(reply.body.sliced(sent, 1));
            if (!awaitSocket(m_socket, 0, m_stopEvent, static_cast<int>(reply.delay.count())))
                return;
        }
    }

    /// Until the client stops reading or the server ends.
    void repeat(const HttpReply& reply)
    {
        const bool isChunked = reply.headers.contains({"Transfer-Encoding", "chunked"});
        const QByteArray piece =
            isChunked ? QByteArray::number(reply.body.size(), 16) + "\r\n" + reply.body + "\r\n"
                      : reply.body;
        if (!transmit(headOf(reply, false)))
            return;
        while (transmit(piece)) {
        }
    }

    bool receive()
    {
        if (!awaitSocket(m_socket, POLLIN, m_stopEvent))
            return false;
        std::array<char, 16 * 1024> buffer;
        const ssize_t count = ::recv(m_socket, buffer.data(), buffer.size(), 0);
        if (count > 0)
            m_input.append(buffer.data(), count);
        return count > 0;
    }

    /// False once the client or the server has gone.
    bool transmit(QByteArrayView bytes)
    {
        while (!bytes.empty()) {
            if (!awaitSocket(m_socket, POLLOUT, m_stopEvent))
                return false;
            const ssize_t count = ::send(m_socket, bytes.data(), static_cast<size_t>(bytes.size()),
                                         MSG_NOSIGNAL | MSG_DONTWAIT);
            if (count < 0 && errno != EAGAIN)
                return false;
            m_bytesSent += std::max<ssize_t>(count, 0);
            bytes = bytes.sliced(std::max<ssize_t>(count, 0));
        }
        return true;
    }

    int m_socket;
    int m_stopEvent;
    std::atomic<qint64>& m_bytesSent;
    QByteArray m_input;
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc)(const volatile void*, std::size_t),
                                              void (*free)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}

/// What the program has allocated and not freed since the count began, and the most it came to.
/// A sanitizer's memory beside the program's (shadow, red zones, freed blocks held back to catch
/// late uses) is not counted.
struct HeapCount {
    std::atomic<qint64> held = 0;
    std::atomic<qint64> peak = 0;
};
HeapCount heapCount;

void noteAllocated(const volatile void*, std::size_t size)
{
    const qint64 held = heapCount.held += qint64(size);
    for (qint64 peak = heapCount.peak;
         held > peak && !heapCount.peak.compare_exchange_weak(peak, held);) {
    }
}

void noteFreed(const volatile void* pointer)
{
    heapCount.held -= qint64(__sanitizer_get_allocated_size(pointer));
}

} // namespace

qint64 peakMemoryGrowthOf(const std::function<void()>& work)
{
    [[maybe_unused]] static const int installed =
        __sanitizer_install_malloc_and_free_hooks(noteAllocated, noteFreed);
    heapCount.held = 0;
    heapCount.peak = 0;
    work();
    return heapCount.peak;
}

#else

qint64 kibibytesOf(const QByteArray& field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

} // namespace

qint64 peakMemoryGrowthOf(const std::function<void()>& work)
{
    // Writing 5 there sets the peak back to what the process holds now.
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        throw std::runtime_error("cannot reset the peak memory");
    clear.close();
    const qint64 before = kibibytesOf("VmRSS");
    work();
    return (kibibytesOf("VmHWM") - before) * 1024;
}

#endif

HttpServer::HttpServer()
    : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    , m_stopEvent(::eventfd(0, EFD_CLOEXEC))
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (::bind(m_listener, generic, size) != 0 || ::listen(m_listener, SOMAXCONN) != 0
        || ::getsockname(m_listener, generic, &size) != 0)
        throw std::system_error(errno, std::generic_category(), "listening on loopback");
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { acceptConnections(); });
}

HttpServer::~HttpServer()
{
    ::eventfd_write(m_stopEvent, 1);
    m_acceptor.join();
    ::close(m_listener);
    ::close(m_stopEvent);
}

QUrl HttpServer::url(const QString& path) const
{
    return QUrl("http://127.0.0.1:" + QString::number(m_port) + path);
}

void HttpServer::route(const QString& pattern, Handler handler)
{
    const std::lock_guard lock(m_mutex);
    m_routes.insert(m_routes.begin(), {pattern, std::move(handler)});
}

void HttpServer::route(const QString& pattern, const HttpReply& reply)
{
    route(pattern, [reply](const HttpRequest&) { return reply; });
}

void HttpServer::script(const QString& pattern, const HttpReply& reply, int times)
{
    const std::lock_guard lock(m_mutex);
    m_script.insert(m_script.end(), static_cast<size_t>(times),
                    {pattern, [reply](const HttpRequest&) { return reply; }});
}

QList<HttpRequest> HttpServer::requests(const QString& pattern) const
{
    const std::lock_guard lock(m_mutex);
    QList<HttpRequest> matching;
    std::ranges::copy_if(m_requests, std::back_inserter(matching),
                         [&](const HttpRequest& request) { return matches(pattern, request); });
    return matching;
}

QStringList HttpServer::requestLines() const
{
    QStringList lines;
    for (const HttpRequest& request : requests())
        lines.append(request.line());
    return lines;
}

void HttpServer::clearRequests()
{
    const std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void HttpServer::acceptConnections()
{
    std::vector<std::jthread> connections;
    while (awaitSocket(m_listener, POLLIN, m_stopEvent)) {
        if (const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC); socket >= 0)
            connections.emplace_back([this, socket] { serve(socket); });
    }
}

void HttpServer::serve(int socket)
{
    Connection connection(socket, m_stopEvent, m_bytesSent);
    const std::optional<HttpRequest> request = connection.readRequest();
    if (!request)
        return;
    std::unique_lock oneAtATime(m_handlerMutex);
    const Handler handler = recordAndFindHandler(*request);
    const HttpReply reply = handler ? handler(*request) : HttpReply::withStatus(404);
    oneAtATime.unlock();
    connection.answer(reply);
}

HttpServer::Handler HttpServer::recordAndFindHandler(const HttpRequest& request)
{
    const std::lock_guard lock(m_mutex);
    m_requests.append(request);
    const auto applies = [&](const Rule& rule) { return matches(rule.pattern, request); };
    if (const auto scripted = std::ranges::find_if(m_script, applies); scripted != m_script.end()) {
        Handler handler = std::move(scripted->handler);
        m_script.erase(scripted);
        return handler;
    }
    const auto route = std::ranges::find_if(m_routes, applies);
    return route == m_routes.end() ? Handler() : route->handler;
}

} // namespace orvane::test
