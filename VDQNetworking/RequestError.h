#pragma once

#include "platform/Error.h"
#include "platform/Expected.h"

#include <QCoreApplication>

#include <optional>

namespace orvane {

/// Why a request gave no value. Callers decide by kind() whether to try again.
class RequestError {
    Q_DECLARE_TR_FUNCTIONS(RequestError)

public:
    enum class Kind {
        requestFailed,
        unexpectedStatusCode,
        invalidResponse,
        decodingResponseBodyFailed,
        unauthorized,
        requestTimeout,
        unprocessableContent,
        tooManyRequests,
        badGateway,
        serviceUnavailable,
        gatewayTimeout,
    };

    /// For the kinds that carry nothing.
    explicit RequestError(Kind kind)
        : m_kind(kind)
    {}
    /// No complete answer came: no connection, silence, a connection that broke.
    static RequestError requestFailed(Error transportError);
    static RequestError unexpectedStatusCode(int statusCode);
    /// The error that an HTTP status stands for; none from 200 to 299.
    static std::optional<RequestError> forStatus(int statusCode);

    Kind kind() const { return m_kind; }
    /// Of an unexpectedStatusCode, else 0.
    int statusCode() const { return m_statusCode; }
    /// Of a requestFailed.
    const std::optional<Error>& transportError() const { return m_transportError; }

    QString errorDescription() const;
    /// The form in which the error is handed to the application.
    Error toError() const;

    bool operator==(const RequestError&) const = default;

private:
    Kind m_kind;
    int m_statusCode = 0;
    std::optional<Error> m_transportError;
};

template <typename Value>
using RequestResult = tl::expected<Value, RequestError>;

} // namespace orvane
