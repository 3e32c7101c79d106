#pragma once

#include "VDQNetworking/HTTPMethod.h"

#include <QMap>
#include <QString>
#include <QUrl>

class QNetworkRequest;

namespace orvane {

/// All of a Request that does not depend on the type of its reply. An immutable value.
class HTTPCall {
public:
    enum class ContentFormat { json };
    using Header = QMap<QByteArray, QByteArray>;

    static QByteArray rawValue(ContentFormat format);
    static std::optional<ContentFormat> contentFormat(const QByteArray& rawValue);

    HTTPCall(QUrl baseURL, QString path, HTTPMethod method, ContentFormat contentType,
             Header header);

    const QUrl& baseURL() const { return m_baseURL; }
    const QString& path() const { return m_path; }
    const HTTPMethod& method() const { return m_method; }
    ContentFormat format() const { return m_format; }
    const Header& header() const { return m_header; }

    QUrl url() const;
    /// The user agent and the content format win over fields of the same name in header().
    QNetworkRequest urlRequest(const QString& userAgent) const;

private:
    QUrl m_baseURL;
    QString m_path;
    HTTPMethod m_method;
    ContentFormat m_format;
    Header m_header;
};

} // namespace orvane
