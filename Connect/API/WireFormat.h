#pragma once

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

/// How single values travel to and from the service.
namespace orvane::wire {

/// Upper case, without braces.
QString uuidText(const QUuid& uuid);

/// Nothing for a member that is missing or of another type.
std::optional<QString> text(const QJsonValue& member);
std::optional<QUuid> uuid(const QJsonValue& member);

} // namespace orvane::wire
