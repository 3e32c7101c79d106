#pragma once

#include "VDQNetworking/HTTPCall.h"
#include "VDQNetworking/JSONBody.h"

#include <concepts>
#include <functional>

namespace orvane {

/// The value of a request that expects none; any reply body will do.
struct EmptyValue {
    bool operator==(const EmptyValue&) const = default;
};

/// An immutable description of one HTTP call and of how its reply becomes a `Value`.
///
/// The builders speak JSON. They need `Value` to be EmptyValue, or to have
/// `static std::optional<Value> fromJSON(const QJsonValue&)` for what the reply's envelope holds.
template <typename Value>
class Request : public HTTPCall {
public:
    /// Called on the network's thread. No result means that the body did not decode.
    using Parser = std::function<std::optional<Value>(const QByteArray&)>;

    Request(const QUrl& baseURL, const QString& path, const HTTPMethod& method,
            ContentFormat contentType, const Header& header, Parser parseResponse)
        : HTTPCall(baseURL, path, method, contentType, header)
        , m_parseResponse(std::move(parseResponse))
    {}

    Request(const QUrl& baseURL, const QString& path, const HTTPMethod& method,
            ContentFormat contentType,
            const Header& header) requires std::same_as<Value, EmptyValue>
        : Request(baseURL, path, method, contentType, header, decode)
    {}

    static Request get(const QUrl& baseURL, const QString& path)
    {
        return json(baseURL, path, HTTPMethod::get());
    }

    static Request post(const QUrl& baseURL, const QString& path, const QJsonValue& body)
    {
        return json(baseURL, path, HTTPMethod::post(encodeJSONBody(body)));
    }

    static Request put(const QUrl& baseURL, const QString& path, const QJsonValue& body)
    {
        return json(baseURL, path, HTTPMethod::put(encodeJSONBody(body)));
    }

    static Request patch(const QUrl& baseURL, const QString& path, const QJsonValue& body)
    {
        return json(baseURL, path, HTTPMethod::patch(encodeJSONBody(body)));
    }

    static Request deletion(const QUrl& baseURL,
                            const QString& path) requires std::same_as<Value, EmptyValue>
    {
        return json(baseURL, path, HTTPMethod::deletion());
    }

    std::optional<Value> parseResponse(const QByteArray& body) const
    {
        return m_parseResponse(body);
    }

private:
    static Request json(const QUrl& baseURL, const QString& path, const HTTPMethod& method)
    {
        return {baseURL, path, method, ContentFormat::json, {}, decode};
    }

    static std::optional<Value> decode([[maybe_unused]] const QByteArray& body)
    {
        if constexpr (std::same_as<Value, EmptyValue>) {
            return EmptyValue();
        } else {
            const std::optional<ResponseData> envelope = ResponseData::decode(body);
            return envelope ? Value::fromJSON(envelope->value) : std::nullopt;
        }
    }

    Parser m_parseResponse;
};

} // namespace orvane
