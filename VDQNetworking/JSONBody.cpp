#include "VDQNetworking/JSONBody.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

bool isEncodable(const QJsonValue& value)
{
    const auto allEncodable = [](const auto& items) {
        return std::all_of(items.begin(), items.end(), isEncodable);
    };
    if (value.isObject())
        return allEncodable(value.toObject());
    if (value.isArray())
        return allEncodable(value.toArray());
    return !value.isDouble() || std::isfinite(value.toDouble());
}

} // namespace

QByteArray encodeJSONBody(const QJsonValue& body)
{
    if (!isEncodable(body))
        return {};
    // QJsonDocument writes only objects and arrays, so wrap the value and cut the brackets off.
    QJsonArray wrapper;
    wrapper.append(body);
    return QJsonDocument(wrapper).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

QJsonValue bytesToJSON(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

std::optional<ResponseData> ResponseData::decode(const QByteArray& body)
{
    const QJsonValue value = QJsonDocument::fromJson(body).object().value("data");
    if (value.isUndefined())
        return std::nullopt;
    return ResponseData{value};
}

} // namespace orvane
