#pragma once

#include "VDQNetworking/EventThread.h"
#include "VDQNetworking/Networking.h"

class QNetworkReply;

namespace orvane {

class HttpClient;

/// Networking over HTTPS, or over HTTP to this computer; other addresses fail without a request.
///
/// Requests and completions run on a thread that the object owns. Nothing is cached; cookies are
/// kept in memory while it lives, because the connect service knows a client by them. Destroying
/// it, which a completion must not do, fails the requests in flight at once.
class Network final : public Networking {
    Q_DECLARE_TR_FUNCTIONS(Network)

public:
    static constexpr std::chrono::seconds kIdleTimeout{60};

    explicit Network(QString userAgent = defaultUserAgent(),
                     std::chrono::milliseconds idleTimeout = kIdleTimeout);
    ~Network() override;

private:
    void transmit(const HTTPCall& call, AnswerHandler handler) override;
    void start(const HTTPCall& call, const AnswerHandler& handler);
    RequestResult<void> admit(const QUrl& url) const;
    RequestResult<HTTPResponse> answerOf(QNetworkReply& reply) const;
    void close();

    const QString m_userAgent;
    const std::chrono::milliseconds m_idleTimeout;
    // These two are used on m_thread only, which is last so that it ends before them.
    std::unique_ptr<HttpClient> m_manager;
    bool m_isClosed = false;
    EventThread m_thread{"Network"};
};

} // namespace orvane
