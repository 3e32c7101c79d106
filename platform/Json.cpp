#include "platform/Json.h"

namespace orvane {

namespace {

Error jsonError(const QString& description)
{
    constexpr int kInvalidArgument = 100001;
    return {.domain = "NSArgumentDomain", .code = kInvalidArgument, .description = description};
}

} // namespace

bool isArray(const QVariant& value)
{
    return QJsonValue::fromVariant(value).isArray();
}

Result<QByteArray> jsonDataWithOption(const QVariant& value, QJsonDocument::JsonFormat format)
{
    const QJsonDocument document = QJsonDocument::fromVariant(value);
    if (document.isNull())
        return failure(jsonError("Only a list or a map can be written as JSON"));
    return document.toJson(format);
}

Result<QString> jsonStringWithOption(const QVariant& value, QJsonDocument::JsonFormat format)
{
    return jsonDataWithOption(value, format)
        .and_then([](const QByteArray& data) -> Result<QString> {
            if (!data.isValidUtf8())
                return failure(jsonError("Unable to get string from MSData in jsonString"));
            return QString::fromUtf8(data);
        });
}

} // namespace orvane
