#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace orvane {

/// The compact JSON text of a value, bare values included. Empty when the value holds a number
/// that JSON cannot express.
QByteArray encodeJSONBody(const QJsonValue& body);

/// The JSON form of a byte string: its Base64 text.
QJsonValue bytesToJSON(const QByteArray& bytes);

/// The envelope in which the service wraps every reply: {"data": value}.
struct ResponseData {
    QJsonValue value;

    static std::optional<ResponseData> decode(const QByteArray& body);
};

} // namespace orvane
