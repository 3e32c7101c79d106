#include "app/shell/support/requests/GXURLSessionController.h"

#include "VDQNetworking/Networking.h"
#include "platform/Services.h"

namespace orvane {

namespace {

QNetworkRequest networkRequest(const GXRequest& request)
{
    QNetworkRequest result(request.url);
    result.setHeader(QNetworkRequest::UserAgentHeader, Networking::defaultUserAgent());
    for (const auto& [name, value] : request.header.asKeyValueRange())
        result.setRawHeader(name, value);

    // A redirected POST would lose its body, and take its key to another host.
    setLimits(result, {.body = GXURLSessionController::kLargestAnswer,
                       .silence = {},
                       .whole = GXURLSessionController::kTimeLimit,
                       .redirects = request.method == "GET" ? RequestLimits::Redirects::followed
                                                            : RequestLimits::Redirects::refused});
    return result;
}

Result<HTTPResponse> responseOf(QNetworkReply& reply)
{
    if (isOversized(reply)) {
        return requestFailure(RequestFault::noAnswer,
                              oversizeError(GXURLSessionController::kLargestAnswer).description);
    }
    if (const auto unreadable = unreadableAnswer(reply))
        return requestFailure(RequestFault::noAnswer, unreadable->description);
    const auto status = statusOfAnswer(reply);
    if (!status)
        return requestFailure(RequestFault::noAnswer, reply.errorString());
    return HTTPResponse{*status, reply.rawHeaderPairs(), bodyOfReply(reply)};
}

} // namespace

GXURLSessionController::GXURLSessionController() = default;

GXURLSessionController::~GXURLSessionController()
{
    if (!m_session)
        return;
    for (QNetworkReply* reply : m_session->findChildren<QNetworkReply*>())
        reply->disconnect(this);
}

void GXURLSessionController::send(Result<GXRequest> request, Completion<HTTPResponse> completion)
{
    if (request && !isPermittedAddress(request->url))
        request = requestFailure(RequestFault::notSetUp, tr("The address is not secure."));

    m_operationQueue.push_back({std::move(request), std::move(completion)});
    if (m_operationQueue.size() == 1)
        startFirstSoon();
}

void GXURLSessionController::sendURLRequest(
    const GXURLSessionOperation& operation,
    const std::function<void(const QVariantMap&)>& completion)
{
    if (!completion)
        return send(operation.request(), {});
    send(operation.request(), [operation, completion](const Result<HTTPResponse>& response) {
        operation.logReply(response);
        completion(GXURLSessionOperation::replyForResponse(response));
    });
}

void GXURLSessionController::sendMessage(const GXMailMessageOperation& operation,
                                         const Completion<QString>& completion)
{
    send(operation.request(), [operation, completion](const Result<HTTPResponse>& response) {
        completion(operation.outcomeOf(response));
    });
}

void GXURLSessionController::startFirstSoon()
{
    QMetaObject::invokeMethod(this, &GXURLSessionController::startFirst, Qt::QueuedConnection);
}

void GXURLSessionController::startFirst()
{
    const Entry& entry = m_operationQueue.front();
    if (!entry.request)
        return finishFirst(failure(entry.request.error()));

    QNetworkReply* reply = transmit(*entry.request);
    if (!entry.completion)
        return finishFirst(HTTPResponse());

    connect(reply, &QNetworkReply::finished, this,
            [this, reply] { finishFirst(responseOf(*reply)); });
}

void GXURLSessionController::finishFirst(const Result<HTTPResponse>& response)
{
    const auto completion = std::move(m_operationQueue.front().completion);
    m_operationQueue.pop_front();
    if (!m_operationQueue.empty())
        startFirstSoon();
    if (completion)
        completion(response);
}

QNetworkReply* GXURLSessionController::transmit(const GXRequest& request)
{
    if (!m_session) {
        m_session = std::make_unique<HttpClient>();
        m_session->setAutoDeleteReplies(true);
    }

    if (request.form.isEmpty())
        return m_session->sendCustomRequest(networkRequest(request), request.method, request.body);

    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const QHttpPart& field : request.form)
        form->append(field);
    QNetworkReply* reply =
        m_session->sendCustomRequest(networkRequest(request), request.method, form);
    form->setParent(reply);
    return reply;
}

} // namespace orvane
