#pragma once

#include "app/shell/support/requests/GXRequest.h"

namespace orvane {

// A reply has exactly these keys. The error is empty for JSON of any status; the status is a text.
inline const QString kReplyErrorKey = QStringLiteral("Error");
inline const QString kReplyJSONKey = QStringLiteral("JSON");
inline const QString kReplyStatusCodeKey = QStringLiteral("StatusCode");

/// One request to a service that answers in JSON. A value, for GXURLSessionController's queue.
struct GXURLSessionOperation {
    QString typeDescription; ///< Names the request in the system log.
    QByteArray HTTPMethod;
    QUrl url;
    QMap<QByteArray, QByteArray> header;
    QByteArray tagName;
    QVariant body; ///< A map goes as JSON and bytes go as they are; anything else is no body.

    GXRequest request() const;
    static QVariantMap replyForResponse(const Result<HTTPResponse>& response);
    void logReply(const Result<HTTPResponse>& response) const;
};

} // namespace orvane
