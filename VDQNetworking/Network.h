#pragma once

#include "VDQNetworking/EventThread.h"
#include "VDQNetworking/Networking.h"
#include "platform/HttpClient.h"

class QNetworkReply;

namespace orvane {

/// Networking over HTTPS, or over HTTP to this computer; other addresses fail without a request.
/// A request ends when no byte has come for its time limit, and after kLongestRequest however its
/// bytes come; an answer larger than kLargestAnswer fails it.
///
/// Requests and completions run on a thread that the object owns. Nothing is cached; cookies are
/// kept in memory while it lives, because the connect service knows a client by them. Destroying
/// it, which a completion must not do, fails the requests in flight at once.
class Network final : public Networking {
    Q_DECLARE_TR_FUNCTIONS(Network)

public:
    /// Of silence.
    static constexpr std::chrono::seconds kTimeLimit{60};
    static constexpr std::chrono::minutes kLongestRequest{10};
    static constexpr qint64 kLargestAnswer = 4 * kMebibyte;

    explicit Network(QString userAgent = defaultUserAgent(),
                     Clock::Duration timeLimit = kTimeLimit);
    ~Network() override;

private:
    void transmit(const HTTPCall& call, AnswerHandler handler) override;
    void start(const HTTPCall& call, const AnswerHandler& handler);
    RequestResult<void> admit(const QUrl& url) const;
    RequestResult<HTTPResponse> answerOf(QNetworkReply& reply) const;
    void close();

    const QString m_userAgent;
    const Clock::Duration m_timeLimit;
    // These two are used on m_thread only, which is last so that it ends before them.
    std::unique_ptr<HttpClient> m_manager;
    bool m_isClosed = false;
    EventThread m_thread{"Network"};
};

} // namespace orvane
