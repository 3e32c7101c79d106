#include "platform/HttpClient.h"

#include "platform/Services.h"

#include <QCoreApplication>

namespace orvane {

namespace {

constexpr auto kOversizedProperty = "orvane.oversized";
constexpr auto kUnreadableProperty = "orvane.unreadable";

QString tr(const char* text)
{
    return QCoreApplication::translate("HttpClient", text);
}

/// The body of one reply as limitReplySize() reads it. A child of the reply, on its thread.
class ReplyBody : public QObject {
public:
    ReplyBody(QNetworkReply& reply, qint64 limit, BodySink sink)
        : QObject(&reply)
        , m_reply(reply)
        , m_limit(limit)
        , m_sink(std::move(sink))
    {
        setObjectName(kObjectName);
        reply.setReadBufferSize(kReplyReadBuffer);
        // Qt forgets a size set before a request with a body starts, which it starts once it is
        // back in its event loop.
        QMetaObject::invokeMethod(
            this, [&reply] { reply.setReadBufferSize(kReplyReadBuffer); }, Qt::QueuedConnection);
        connect(&reply, &QNetworkReply::metaDataChanged, this, &ReplyBody::judgeHeaders);
        connect(&reply, &QNetworkReply::readyRead, this, &ReplyBody::read);
        // Before the owner's own handler, which then finds the whole body.
        connect(&reply, &QNetworkReply::finished, this, &ReplyBody::read);
    }

    static constexpr auto kObjectName = "orvane.body";

    const QByteArray& bytes() const { return m_bytes; }

private:
    void judgeHeaders()
    {
        if (isRedirect())
            return;
        bool isNumber = false;
        const qint64 announced =
            m_reply.rawHeader("Content-Length").trimmed().toLongLong(&isNumber);
        if (isNumber && announced > m_limit)
            return refuse(kOversizedProperty, true);
        // Qt takes a chunk whose size it cannot read for the last one, and so a break for the end.
        if (m_reply.rawHeader("Transfer-Encoding").toLower().contains("chunked"))
            return refuse(kUnreadableProperty, tr("it came in chunks, whose end cannot be told "
                                                  "from a break."));
        const QByteArray encoding = m_reply.rawHeader("Content-Encoding").trimmed().toLower();
        if (!encoding.isEmpty() && encoding != "identity")
            return refuse(kUnreadableProperty,
                          tr("it came compressed (%1).").arg(QString::fromLatin1(encoding)));
    }

    void read()
    {
        while (!m_isRefused && m_reply.isOpen() && m_reply.bytesAvailable() > 0) {
            const QByteArray piece = m_reply.read(kReplyReadBuffer);
            m_received += piece.size();
            if (m_received > m_limit)
                return refuse(kOversizedProperty, true);
            if (m_sink && !m_sink(piece))
                return refuse(nullptr, {});
            if (!m_sink)
                m_bytes += piece;
        }
    }

    bool isRedirect() const
    {
        const int status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 300 && status <= 399;
    }

    void refuse(const char* property, const QVariant& value)
    {
        m_isRefused = true;
        m_bytes.clear();
        if (property)
            m_reply.setProperty(property, value);
        m_reply.abort();
    }

    QNetworkReply& m_reply;
    const qint64 m_limit;
    const BodySink m_sink;
    QByteArray m_bytes;
    qint64 m_received = 0;
    bool m_isRefused = false;
};

} // namespace

HttpClient::HttpClient(QObject* parent)
    : QNetworkAccessManager(parent)
{
    setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

QNetworkReply* HttpClient::createRequest(Operation operation, const QNetworkRequest& request,
                                         QIODevice* body)
{
    // Qt unpacks a compressed answer by itself, and so past any limit on what it holds.
    QNetworkRequest uncompressed(request);
    uncompressed.setRawHeader("Accept-Encoding", "identity");
    QNetworkReply* reply = QNetworkAccessManager::createRequest(operation, uncompressed, body);
    connect(reply, &QNetworkReply::redirected, reply,
            [reply, origin = request.url()](const QUrl& target) {
                if (isPermittedRedirect(origin, target))
                    emit reply->redirectAllowed();
                else
                    reply->abort();
            });
    return reply;
}

bool isPermittedRedirect(const QUrl& from, const QUrl& to)
{
    const bool isSameOrigin = isPermittedAddress(to) && to.scheme() == from.scheme()
                              && to.host() == from.host()
                              && to.port(to.scheme() == "https" ? 443 : 80)
                                     == from.port(from.scheme() == "https" ? 443 : 80);
    return isSameOrigin || isPublicWebAddress(to);
}

std::optional<int> statusOfAnswer(const QNetworkReply& reply)
{
    // Qt counts a status such as 404 as an error too, but numbers it above the connection's errors.
    const bool brokeOff = reply.error() != QNetworkReply::NoError
                          && reply.error() <= QNetworkReply::UnknownNetworkError;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && !brokeOff ? std::optional(status.toInt()) : std::nullopt;
}

void limitReplySize(QNetworkReply& reply, qint64 limit, BodySink sink)
{
    new ReplyBody(reply, limit, std::move(sink));
}

QByteArray bodyOfReply(const QNetworkReply& reply)
{
    const auto* body =
        reply.findChild<const ReplyBody*>(ReplyBody::kObjectName, Qt::FindDirectChildrenOnly);
    return body ? body->bytes() : QByteArray();
}

bool isOversized(const QNetworkReply& reply)
{
    return reply.property(kOversizedProperty).toBool();
}

Error oversizeError(qint64 limit)
{
    return {kNetworkErrorDomain, QNetworkReply::UnknownContentError,
            tr("The answer is larger than %1 MiB.").arg(limit / kMebibyte)};
}

std::optional<Error> unreadableAnswer(const QNetworkReply& reply)
{
    const QString reason = reply.property(kUnreadableProperty).toString();
    if (reason.isEmpty())
        return std::nullopt;
    return Error{kNetworkErrorDomain, QNetworkReply::ProtocolFailure,
                 tr("The answer could not be read: %1").arg(reason)};
}

Error errorOfReply(const QNetworkReply& reply)
{
    return {kNetworkErrorDomain, reply.error(), reply.errorString()};
}

} // namespace orvane
