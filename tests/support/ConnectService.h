#pragma once

#include "tests/support/HttpServer.h"

#include <QSet>

namespace orvane::test {

/// The connect service on loopback: it registers clients, knows them by their cookie, issues the
/// codes "100001", "100002", … and confirms transfers. Script failures through server().
class ConnectService {
public:
    struct RateHeaders {
        int limit = 60;
        int preferredUpdateRate = 5;
        double staleTimeout = 60;
    };

    ConnectService();

    HttpServer& server() { return m_server; }
    /// The address to store as the connect service's.
    QUrl url() const { return m_server.url(); }

    /// Adds the four rate headers to the service's own answers from now on.
    void announce(const RateHeaders& rates);
    /// Announces rates so high that a test never waits for the throttle.
    void liftRateLimits();

    /// What was asked so far, without the service root: "POST clients", "DELETE clients/client-1".
    QStringList calls() const;
    /// The pattern of HttpServer for a call: "PUT transfers/*" gives "PUT /api/2.0/transfers/*".
    static QString pattern(QString call);
    QSet<QString> registeredClients() const;

private:
    void serve(const QString& call, const HttpServer::Handler& handler);
    void serveClient(const QString& call, const HttpServer::Handler& handler);
    HttpReply registerClient();

    mutable std::mutex m_mutex;
    HttpHeaders m_rateHeaders;
    QSet<QString> m_clients;
    int m_lastClient = 0;
    int m_lastPincode = 100000;
    HttpServer m_server; // Last, so that its threads end before the state they use.
};

} // namespace orvane::test
