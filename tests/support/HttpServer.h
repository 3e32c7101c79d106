#pragma once

#include "tests/support/HttpMessages.h"

#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::test {

/// A scriptable HTTP server on a free loopback port that records what it is asked.
///
/// It runs on threads of its own, so it answers while the test blocks, and every method may be
/// called from any thread. A request gets the oldest scripted reply that matches, else the answer
/// of the newest route that matches, else 404. Patterns are compared with HttpRequest::line();
/// `*` stands for any text: "GET /feed.xml", "PUT /transfers/*", "*".
class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    HttpServer();
    ~HttpServer();

    /// "http://127.0.0.1:PORT" followed by the path. Refuses connections once the server is gone.
    QUrl url(const QString& path = {}) const;

    /// Answers every matching request. Handlers run on the server's threads, one at a time.
    void route(const QString& pattern, Handler handler);
    void route(const QString& pattern, const HttpReply& reply);
    /// Answers the next `times` matching requests, ahead of the routes.
    void script(const QString& pattern, const HttpReply& reply, int times = 1);

    /// The matching requests in order of arrival; each is recorded before it is answered.
    QList<HttpRequest> requests(const QString& pattern = "*") const;
    QStringList requestLines() const;
    void clearRequests();

    /// Every byte written to a client so far, heads included.
    qint64 bytesSent() const { return m_bytesSent; }

private:
    struct Rule {
        QString pattern;
        Handler handler;
    };

    void acceptConnections();
    void serve(int socket);
    Handler recordAndFindHandler(const HttpRequest& request);

    int m_listener;
    int m_stopEvent;
    int m_port = 0;
    std::atomic<qint64> m_bytesSent = 0;
    mutable std::mutex m_mutex;
    std::mutex m_handlerMutex;
    std::vector<Rule> m_routes;
    std::vector<Rule> m_script;
    QList<HttpRequest> m_requests;
    std::thread m_acceptor;
};

/// How much higher this process's peak resident memory is while `work` runs than before. Under a
/// sanitizer, whose own memory grows with the program's, the most that the program allocated while
/// `work` ran and had not freed.
qint64 peakMemoryGrowthOf(const std::function<void()>& work);

} // namespace orvane::test
