#include "VDQNetworking/Network.h"

#include "platform/Services.h"

namespace orvane {
namespace {

constexpr auto kTransportErrorDomain = "VDQNetworking.TransportError";

tl::unexpected<RequestError> transportFailure(QNetworkReply::NetworkError code, const QString& text)
{
    return tl::unexpected(RequestError::requestFailed({kTransportErrorDomain, code, text}));
}

tl::unexpected<RequestError> insecureAddress()
{
    return transportFailure(QNetworkReply::ProtocolUnknownError,
                            Network::tr("The address is not secure."));
}

QNetworkReply* startReply(HttpClient& manager, const QNetworkRequest& request,
                          const HTTPMethod& method)
{
    if (method.body())
        return manager.sendCustomRequest(request, method.text(), *method.body());
    return manager.sendCustomRequest(request, method.text());
}

} // namespace

Network::Network(QString userAgent, Clock::Duration timeLimit)
    : m_userAgent(std::move(userAgent))
    , m_timeLimit(timeLimit)
{}

Network::~Network()
{
    m_thread.async([this] { close(); });
}

void Network::transmit(const HTTPCall& call, AnswerHandler handler)
{
    m_thread.async([this, call, handler = std::move(handler)] { start(call, handler); });
}

void Network::start(const HTTPCall& call, const AnswerHandler& handler)
{
    if (const RequestResult<void> admission = admit(call.url()); !admission)
        return handler(tl::unexpected(admission.error()));
    if (!m_manager)
        m_manager = std::make_unique<HttpClient>();

    QNetworkRequest request = call.urlRequest(m_userAgent);
    setLimits(request, {.body = kLargestAnswer, .silence = m_timeLimit, .whole = kLongestRequest});
    QNetworkReply* reply = startReply(*m_manager, request, call.method());
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, handler] {
        reply->disconnect(reply);
        reply->deleteLater();
        handler(answerOf(*reply));
    });
}

RequestResult<void> Network::admit(const QUrl& url) const
{
    if (m_isClosed)
        return transportFailure(QNetworkReply::OperationCanceledError, tr("Cancelled."));
    if (url.host().isEmpty())
        return transportFailure(QNetworkReply::HostNotFoundError, tr("No service is configured."));
    if (!isPermittedAddress(url))
        return insecureAddress();
    return {};
}

RequestResult<HTTPResponse> Network::answerOf(QNetworkReply& reply) const
{
    if (isOversized(reply))
        return transportFailure(QNetworkReply::UnknownContentError,
                                oversizeError(kLargestAnswer).description);
    if (const auto unreadable = unreadableAnswer(reply))
        return transportFailure(QNetworkReply::ProtocolFailure, unreadable->description);
    if (reply.error() == QNetworkReply::OperationCanceledError) {
        if (const RequestResult<void> admission = admit(reply.url()); !admission)
            return tl::unexpected(admission.error());
    }
    if (const auto status = statusOfAnswer(reply))
        return HTTPResponse{*status, reply.rawHeaderPairs(), bodyOfReply(reply)};
    if (reply.error() != QNetworkReply::NoError)
        return transportFailure(reply.error(), reply.errorString());
    return tl::unexpected(RequestError(RequestError::Kind::invalidResponse));
}

void Network::close()
{
    m_isClosed = true;
    if (m_manager) {
        for (QNetworkReply* reply : m_manager->findChildren<QNetworkReply*>())
            reply->abort();
    }
    m_manager.reset();
}

} // namespace orvane
