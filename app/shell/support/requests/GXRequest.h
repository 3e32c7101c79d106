#pragma once

#include "VDQNetworking/HTTPResponse.h"
#include "platform/HttpClient.h"

#include <QHttpPart>
#include <QUrl>

namespace orvane {

/// One HTTP request, as GXURLSessionController sends it.
struct GXRequest {
    QByteArray method = "GET";
    QUrl url;
    QMap<QByteArray, QByteArray> header;
    QByteArray body;
    QList<QHttpPart> form; ///< A multipart form, in place of the body.
};

inline const QString kRequestErrorDomain = QStringLiteral("GXRequestErrorDomain");

enum class RequestFault { notSetUp = 1, incomplete, noAnswer, refused };

inline tl::unexpected<Error> requestFailure(RequestFault fault, const QString& description)
{
    return failure({kRequestErrorDomain, int(fault), description});
}

} // namespace orvane
