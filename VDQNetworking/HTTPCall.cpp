#include "VDQNetworking/HTTPCall.h"

#include "platform/Services.h"

#include <QNetworkRequest>

namespace orvane {

QByteArray HTTPCall::rawValue(ContentFormat format)
{
    switch (format) {
    case ContentFormat::json: return "application/json";
    }
    return {};
}

std::optional<HTTPCall::ContentFormat> HTTPCall::contentFormat(const QByteArray& text)
{
    if (text == rawValue(ContentFormat::json))
        return ContentFormat::json;
    return std::nullopt;
}

HTTPCall::HTTPCall(QUrl baseURL, QString path, HTTPMethod method, ContentFormat contentType,
                   Header header)
    : m_baseURL(std::move(baseURL))
    , m_path(std::move(path))
    , m_method(std::move(method))
    , m_format(contentType)
    , m_header(std::move(header))
{}

QUrl HTTPCall::url() const
{
    return appendingPath(m_baseURL, m_path);
}

QNetworkRequest HTTPCall::urlRequest(const QString& userAgent) const
{
    QNetworkRequest request(url());
    for (const auto& [name, value] : m_header.asKeyValueRange())
        request.setRawHeader(name, value);
    request.setRawHeader("User-Agent", userAgent.toUtf8());
    request.setRawHeader("Content-Type", rawValue(m_format));
    request.setRawHeader("Accept", rawValue(m_format));
    return request;
}

} // namespace orvane
