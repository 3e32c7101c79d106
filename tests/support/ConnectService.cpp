#include "tests/support/ConnectService.h"

#include <QJsonArray>

namespace orvane::test {
namespace {

constexpr auto kRoot = "/api/2.0/";
constexpr auto kCookiePrefix = "session=";

HttpReply envelope(const QJsonObject& value)
{
    return HttpReply::json({{"data", value}});
}

QString lastSegment(const HttpRequest& request)
{
    return request.path.section('/', -1);
}

/// The service's record of a disk, transfer or group: what was sent, with an identifier added.
QJsonObject recordOf(QJsonObject sent)
{
    sent["id"] = QString("id-" + sent["external_id"].toString());
    sent["legacy"] = false;
    QJsonArray transfers;
    for (const QJsonValue transfer : sent.take("transfers").toArray())
        transfers.append(recordOf(transfer.toObject()));
    if (!transfers.isEmpty())
        sent["transfers"] = transfers;
    return sent;
}

} // namespace

ConnectService::ConnectService()
{
    const auto confirm = [](const HttpRequest& request) {
        return envelope(recordOf(request.json()));
    };
    for (const char* call : {"POST sources", "POST destinations", "POST transfers",
                             "POST transfer-groups*", "PUT transfers/*"})
        serveClient(call, confirm);
    serveClient("DELETE *", [](const HttpRequest&) { return HttpReply::withStatus(204); });
    serveClient("POST pincodes", [this](const HttpRequest&) {
        return envelope({{"value", QString::number(++m_lastPincode)}});
    });
    serveClient("PUT clients/*", [](const HttpRequest& request) {
        return envelope({{"id", lastSegment(request)}});
    });
    serve("DELETE clients/*", [this](const HttpRequest& request) {
        return HttpReply::withStatus(m_clients.remove(lastSegment(request)) ? 204 : 404);
    });
    serve("POST clients", [this](const HttpRequest&) { return registerClient(); });
}

void ConnectService::announce(const RateHeaders& rates)
{
    const std::lock_guard lock(m_mutex);
    m_rateHeaders = {
        {"X-RateLimit-Limit", QByteArray::number(rates.limit)},
        {"X-RateLimit-Remaining", QByteArray::number(rates.limit)},
        {"X-Transfer-Preferred-Updaterate", QByteArray::number(rates.preferredUpdateRate)},
        {"X-Transfer-Stale-Timeout", QByteArray::number(rates.staleTimeout)},
    };
}

void ConnectService::liftRateLimits()
{
    announce({.limit = 60'000, .preferredUpdateRate = 6'000});
}

QStringList ConnectService::calls() const
{
    return m_server.requestLines().replaceInStrings(kRoot, "");
}

QString ConnectService::pattern(QString call)
{
    return call.insert(call.indexOf(' ') + 1, kRoot);
}

QSet<QString> ConnectService::registeredClients() const
{
    const std::lock_guard lock(m_mutex);
    return m_clients;
}

void ConnectService::serve(const QString& call, const HttpServer::Handler& handler)
{
    m_server.route(pattern(call), [this, handler](const HttpRequest& request) {
        const std::lock_guard lock(m_mutex);
        HttpReply reply = handler(request);
        reply.headers += m_rateHeaders;
        return reply;
    });
}

void ConnectService::serveClient(const QString& call, const HttpServer::Handler& handler)
{
    serve(call, [this, handler](const HttpRequest& request) {
        const QString client = QString::fromUtf8(request.header("Cookie")).remove(kCookiePrefix);
        return m_clients.contains(client) ? handler(request) : HttpReply::withStatus(401);
    });
}

HttpReply ConnectService::registerClient()
{
    const QString id = "client-" + QString::number(++m_lastClient);
    m_clients.insert(id);
    return envelope({{"id", id}})
        .withHeader("Set-Cookie", kCookiePrefix + id.toUtf8() + "; Path=/");
}

} // namespace orvane::test
