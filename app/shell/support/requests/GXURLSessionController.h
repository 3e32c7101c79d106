#pragma once

#include "app/shell/support/requests/GXMailMessageOperation.h"
#include "app/shell/support/requests/GXURLSessionOperation.h"
#include "platform/Clock.h"

#include <deque>

namespace orvane {

/// Sends requests and mails one at a time, over HTTPS or to this computer, and gives each a minute.
/// An answer larger than kLargestAnswer fails its request.
///
/// It lives on the main thread. Each completion comes there exactly once, and never from within the
/// call that asked. Whoever owns the controller owns the completions: they end with it, unheard.
class GXURLSessionController : public QObject {
    Q_OBJECT

public:
    static constexpr auto kTimeLimit = 60s;
    static constexpr qint64 kLargestAnswer = kMebibyte;

    GXURLSessionController();
    ~GXURLSessionController() override;

    /// An answer of any status is a success. Without a completion, the next request does not wait.
    void send(Result<GXRequest> request, Completion<HTTPResponse> completion);

    void sendURLRequest(const GXURLSessionOperation& operation,
                        const std::function<void(const QVariantMap& reply)>& completion = {});

    /// Completes with the service's identifier of the message.
    void sendMessage(const GXMailMessageOperation& operation,
                     const Completion<QString>& completion);

private:
    struct Entry {
        Result<GXRequest> request;
        Completion<HTTPResponse> completion;
    };

    void startFirstSoon();
    void startFirst();
    void finishFirst(const Result<HTTPResponse>& response);
    QNetworkReply* transmit(const GXRequest& request);

    std::deque<Entry> m_operationQueue; ///< The first is the one that runs.
    std::unique_ptr<HttpClient> m_session;
};

} // namespace orvane
