#include "platform/HttpClient.h"

#include "tests/support/HeldLookups.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Testing.h"

#include <QCoreApplication>
#include <QPointer>

#include <array>
#include <map>
#include <set>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::test {
namespace {

/// A socket that listens on 127.0.0.1 and never accepts by itself.
class Listener {
public:
    Listener()
        : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        auto* generic = reinterpret_cast<sockaddr*>(&address);
        EXPECT_EQ(::bind(m_socket, generic, size), 0);
        EXPECT_EQ(::listen(m_socket, SOMAXCONN), 0);
        EXPECT_EQ(::getsockname(m_socket, generic, &size), 0);
        m_port = ntohs(address.sin_port);
    }
    ~Listener() { ::close(m_socket); }

    int port() const { return m_port; }

    bool hasBeenCalled() const
    {
        const int connection = accept();
        if (connection >= 0)
            ::close(connection);
        return connection >= 0;
    }

    /// A connection that waits, not blocking, or -1.
    int accept() const
    {
        return ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    }

private:
    int m_socket;
    int m_port = 0;
};

/// A server that keeps each connection open for more requests, as HTTP/1.1 lets it, and answers
/// each "ok". It does its work when the test calls serve(), on the test's own thread.
class KeepingServer {
public:
    ~KeepingServer()
    {
        for (const auto& [socket, input] : m_open)
            ::close(socket);
    }

    QUrl url() const
    {
        return QUrl("http://127.0.0.1:" + QString::number(m_listener.port()) + "/");
    }
    int connections() const { return m_connections; }
    int openConnections() const { return int(m_open.size()); }

    void serve()
    {
        for (int socket = 0; (socket = m_listener.accept()) >= 0; ++m_connections)
            m_open.emplace(socket, QByteArray());
        for (auto it = m_open.begin(); it != m_open.end();) {
            auto& [socket, input] = *it;
            std::array<char, 4096> buffer;
            ssize_t count = 0;
            while ((count = ::recv(socket, buffer.data(), buffer.size(), 0)) > 0)
                input.append(buffer.data(), count);
            for (qsizetype end = 0; (end = input.indexOf("\r\n\r\n")) >= 0;) {
                input.remove(0, end + 4);
                const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                ::send(socket, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
            }
            if (count == 0) { // The client has closed it.
                ::close(socket);
                it = m_open.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    Listener m_listener;
    int m_connections = 0;
    std::map<int, QByteArray> m_open;
};

/// The reply's error text once it has finished; empty for a success.
QString outcomeOf(QNetworkReply* reply)
{
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    const QString outcome = reply->error() == QNetworkReply::NoError ? "" : reply->errorString();
    reply->deleteLater();
    return outcome;
}

TEST(HttpClientTest, ARedirectNeverLeadsToALocalAddressThoughTheServicesOwnNameMay)
{
    const Listener listener;
    const QString port = QString::number(listener.port());
    HttpServer server;
    server.route("*", HttpReply::withStatus(302).withHeader(
                          "Location", "https://elsewhere.example.org:" + port.toUtf8() + "/"));
    for (const char* address : {"127.0.0.1", "10.0.0.1", "::ffff:192.168.1.1"}) {
        HttpClient client;
        client.resolve("elsewhere.example.org", listener.port(), address);
        EXPECT_EQ(outcomeOf(client.get(QNetworkRequest(server.url("/feed.xml")))),
                  QString("elsewhere.example.org leads to %1, an address of this computer or its "
                          "network, which is not contacted.")
                      .arg(address))
            << address;
        EXPECT_FALSE(listener.hasBeenCalled()) << address;
    }

    // The name that the request was sent to leads where its name server says; and a name of this
    // computer, or its address, may be contacted anyway.
    HttpClient client;
    const QString served = QString::number(server.url().port());
    for (const char* host : {"updates.example.org", "localhost"})
        client.resolve(host, server.url().port(), "127.0.0.1");
    server.route("*", HttpReply::ok("feed"));
    for (const QUrl& url :
         {QUrl("http://updates.example.org:" + served + "/feed.xml"),
          QUrl("http://updates.example.org:" + served + "/moved"), server.url("/feed.xml"),
          QUrl("http://localhost:" + served + "/feed.xml")})
        EXPECT_EQ(outcomeOf(client.get(QNetworkRequest(url))), "") << url.toString().toStdString();
}

TEST(HttpClientTest, ARequestCarriesItsOwnBoundsAndRedirectRuleWordedInTheirUnits)
{
    HttpServer server;
    server.route("GET /moved", HttpReply::withStatus(302).withHeader("Location", "/feed.xml"));
    server.route("GET /feed.xml", HttpReply::ok(QByteArray(1000, 'f')));
    server.route("GET /endless-head", HttpReply::endlessHead("X-Line: h\r\n"));
    using Redirects = RequestLimits::Redirects;
    const struct {
        const char* path;
        RequestLimits limits;
        QString outcome;
    } cases[] = {
        {"/feed.xml", {.body = 1000}, ""},
        {"/feed.xml", {.body = 999}, "The answer is larger than 999 bytes."},
        {"/feed.xml", {.body = 512}, "The answer is larger than 512 bytes."},
        {"/endless-head", {}, "The head of the answer is larger than 64 KiB."},
        {"/endless-head", {.head = 1024}, "The head of the answer is larger than 1 KiB."},
        {"/endless-head", {.head = 1500}, "The head of the answer is larger than 1500 bytes."},
        {"/moved", {}, ""},
        {"/moved",
         {.redirects = Redirects::refused},
         "The service redirected the request to " + server.url("/feed.xml").toString()
             + ", which is not followed: what the request carries goes only where it was sent."},
        {"/moved", {.mostRedirects = 0}, "The service redirected the request too many times."},
    };
    HttpClient client;
    for (const auto& [path, limits, outcome] : cases) {
        QNetworkRequest request(server.url(path));
        setLimits(request, limits);
        EXPECT_EQ(outcomeOf(client.get(request)), outcome) << path;
    }
    EXPECT_EQ(oversizeError(512 * 1024).description, "The answer is larger than 512 KiB.");
    EXPECT_EQ(oversizeError(4 * kMebibyte).description, "The answer is larger than 4 MiB.");
}

TEST(HttpClientTest, WhatIsReadOnceTheAnswerIsCutIsNothing)
{
    const Listener listener;
    HttpClient client;
    QNetworkRequest request(QUrl("http://127.0.0.1:" + QString::number(listener.port()) + "/"));
    setLimits(request, {.body = 1000});
    QNetworkReply* reply = client.get(request);
    int connection = -1;
    ASSERT_TRUE(waitUntil([&] { return (connection = listener.accept()) >= 0; }));
    const auto send = [&](const QByteArray& bytes) {
        EXPECT_EQ(::send(connection, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL),
                  bytes.size());
    };
    send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(100, 'b'));
    ASSERT_TRUE(waitUntil([&] { return reply->bytesAvailable() == 100; }));
    EXPECT_EQ(reply->read(10), QByteArray(10, 'b'));

    send(QByteArray(2000, 'b'));
    EXPECT_EQ(outcomeOf(reply), "The answer is larger than 1000 bytes.");
    EXPECT_EQ(reply->bytesAvailable(), 0);
    EXPECT_EQ(reply->readAll(), "");
    ::close(connection);
}

TEST(HttpClientTest, AFinishedReplyIsDeletedWhereTheClientOrTheRequestSaysSo)
{
    HttpServer server;
    server.route("*", HttpReply::ok(QByteArray(kMebibyte / 2, 'f')));
    const auto isDeletedOnceFinished = [&](bool clientSays, const QVariant& requestSays) {
        HttpClient client;
        client.setAutoDeleteReplies(clientSays);
        QNetworkRequest request(server.url("/feed.xml"));
        request.setAttribute(QNetworkRequest::AutoDeleteReplyOnFinishAttribute, requestSays);
        const QPointer reply = client.get(request);
        bool hasFinished = false;
        QObject::connect(reply, &QNetworkReply::finished, [&] { hasFinished = true; });
        EXPECT_TRUE(waitUntil([&] { return hasFinished; }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return reply.isNull();
    };
    EXPECT_TRUE(isDeletedOnceFinished(true, {}));
    EXPECT_TRUE(isDeletedOnceFinished(false, true));
    EXPECT_FALSE(isDeletedOnceFinished(true, false));
    EXPECT_FALSE(isDeletedOnceFinished(false, {}));
}

TEST(HttpClientTest, AnAbortAndTheClientsEndReturnAtOnceWhileANameIsLookedUp)
{
    const QNetworkRequest request(QUrl("https://" + HeldLookups::name("updates") + "/feed.xml"));
    // Each returns while the lookup is still held, and so has not waited for it.
    auto client = std::make_unique<HttpClient>();
    QNetworkReply* aborted = client->get(request);
    ASSERT_TRUE(waitUntil([] { return HeldLookups::pending() == 1; }));
    aborted->abort();
    EXPECT_EQ(aborted->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(HeldLookups::pending(), 1);

    client->get(request);
    ASSERT_TRUE(waitUntil([] { return HeldLookups::pending() == 2; }));
    client.reset();
    EXPECT_EQ(HeldLookups::pending(), 2);
    HeldLookups::release();
}

TEST(HttpClientTest, EveryRequestHasAConnectionOfItsOwnThatEndsWithIt)
{
    KeepingServer server;
    HttpClient client;
    for (int request = 1; request <= 3; ++request) {
        QNetworkReply* reply = client.get(QNetworkRequest(server.url()));
        ASSERT_TRUE(waitUntil([&] {
            server.serve();
            return reply->isFinished();
        }));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
        EXPECT_EQ(reply->readAll(), "ok");
        reply->deleteLater();
        EXPECT_EQ(server.connections(), request);
        ASSERT_TRUE(waitUntil([&] {
            server.serve();
            return server.openConnections() == 0;
        })) << "request "
            << request;
    }
}

TEST(HttpClientTest, WhatTheConnectionBringsInIsHeldToTheLimitsWhateverTheParsersPassOn)
{
    // What the loopback connection's buffers in both directions can hold besides, and what
    // arrives while libcurl reads.
    constexpr qint64 kInFlight = 16 * kMebibyte;
    // Each line of a feed as a chunk of its own, with an extension: a third more than the body.
    QByteArray lines;
    for (qint64 line = 0; line < kMebibyte / 32; ++line)
        lines += "20;line\r\n" + QByteArray(31, 'l') + "\n\r\n";
    const struct {
        HttpReply reply;
        qint64 limit;
        const char* outcome;
    } cases[] = {
        {HttpReply::endlessChunkExtension(), kMebibyte, "The answer is larger than 1 MiB."},
        {HttpReply::endlessChunkExtension(), 4 * kMebibyte, "The answer is larger than 4 MiB."},
        {HttpReply::chunked(lines + "0\r\nX-Trailer: 1\r\n\r\n"), kMebibyte, ""},
    };
    for (const auto& [reply, limit, outcome] : cases) {
        HttpServer server;
        server.route("*", reply);
        HttpClient client;
        QNetworkRequest request(server.url("/feed.xml"));
        setLimits(request, {.body = limit});
        QNetworkReply* answer = client.get(request);
        EXPECT_TRUE(waitUntil([&] { return answer->isFinished(); })) << outcome;
        EXPECT_EQ(answer->error() == QNetworkReply::NoError ? "" : answer->errorString(), outcome);
        EXPECT_EQ(bodyOfReply(*answer).size(), *outcome ? 0 : limit) << outcome;
        EXPECT_LT(server.bytesSent(), largestConnection(limit) + kInFlight) << outcome;
        delete answer;
    }
}

TEST(HttpClientTest, AReplyMayEndJustAsItsLimitOnSilenceFallsDue)
{
    // Each answer comes about as the limit on silence runs out, and each reply is deleted as soon
    // as it has finished, while the clock may be handing it its check.
    HttpServer server;
    HttpClient client;
    QNetworkRequest request(server.url("/feed.xml"));
    setLimits(request, {.silence = 2ms});
    std::set<std::string> outcomes;
    for (int round = 0; round < 300; ++round) {
        HttpReply answer = HttpReply::ok("feed");
        answer.delay = std::chrono::milliseconds(round % 3);
        server.script("*", answer);
        QNetworkReply* reply = client.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
            outcomes.insert(reply->error() == QNetworkReply::NoError
                                ? reply->readAll().toStdString()
                                : reply->errorString().toStdString());
            reply->deleteLater();
            loop.quit();
        });
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_THAT(outcomes, testing::IsSubsetOf({"feed", "The request timed out."}));
}

} // namespace
} // namespace orvane::test
