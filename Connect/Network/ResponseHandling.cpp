#include "Connect/Network/ResponseHandling.h"

namespace orvane {
namespace {

constexpr int kFirstRetriedStatus = 500;
constexpr int kLastRetriedStatus = 598;

} // namespace

ResponseHandling responseHandling(const RequestError& error)
{
    using enum RequestError::Kind;
    switch (error.kind()) {
    case decodingResponseBodyFailed:
    case tooManyRequests: return ResponseHandling::retry;
    case requestTimeout:
    case badGateway:
    case serviceUnavailable:
    case gatewayTimeout: return ResponseHandling::timeout;
    case unexpectedStatusCode:
        if (error.statusCode() >= kFirstRetriedStatus && error.statusCode() <= kLastRetriedStatus)
            return ResponseHandling::retry;
        break;
    case requestFailed:
    case invalidResponse:
    case unauthorized:
    case unprocessableContent: break;
    }
    return ResponseHandling::removeFromQueueWithError;
}

} // namespace orvane
