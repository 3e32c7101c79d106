#include "app/shell/support/requests/GXURLSessionOperation.h"

#include "platform/Json.h"
#include "platform/Log.h"

namespace orvane {

namespace {

QVariantMap reply(const QString& error, int statusCode, const QVariant& json = QVariantMap())
{
    return {{kReplyErrorKey, error},
            {kReplyJSONKey, json},
            {kReplyStatusCodeKey, QString::number(statusCode)}};
}

} // namespace

GXRequest GXURLSessionOperation::request() const
{
    GXRequest request{HTTPMethod, url, header};
    if (!tagName.isEmpty())
        request.header["X-Gantrix-Cache-Tags"] = tagName;

    if (body.typeId() == QMetaType::QByteArray) {
        request.body = body.toByteArray();
    } else if (body.typeId() == QMetaType::QVariantMap) {
        request.body = jsonDataWithOption(body, QJsonDocument::Compact).value_or(QByteArray());
        if (!header.contains("Content-Type"))
            request.header["Content-Type"] = "application/json";
    }
    return request;
}

QVariantMap GXURLSessionOperation::replyForResponse(const Result<HTTPResponse>& response)
{
    if (!response)
        return reply(response.error().description, 0);

    const int status = response->statusCode;
    if (response->body.isEmpty())
        return reply(QString("No data received (statusCode: %1)").arg(status), status);

    const QJsonDocument json = QJsonDocument::fromJson(response->body);
    if (json.isNull())
        return reply(QString("Data couldn't be serialized (statusCode: %1)").arg(status), status);
    return reply("", status, json.toVariant());
}

void GXURLSessionOperation::logReply(const Result<HTTPResponse>& response) const
{
    const QString name = "GXURLSessionOperation " + typeDescription;
    if (!response)
        systemLog(name + " Error: " + response.error().description);
    else if (response->body.isEmpty())
        systemLog(name + " No data received");
    else
        systemLog(name + " Received response: " + QString::number(response->statusCode));
}

} // namespace orvane
