#pragma once

#include "platform/Error.h"

#include <QJsonDocument>

namespace orvane {

/// Whether the value is a list of any kind.
bool isArray(const QVariant& value);

/// A list or a map as JSON; anything else is an error.
Result<QByteArray> jsonDataWithOption(const QVariant& value, QJsonDocument::JsonFormat format);
Result<QString> jsonStringWithOption(const QVariant& value, QJsonDocument::JsonFormat format);

} // namespace orvane
