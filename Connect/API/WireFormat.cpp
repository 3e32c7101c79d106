#include "Connect/API/WireFormat.h"

namespace orvane::wire {

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

std::optional<QString> text(const QJsonValue& member)
{
    if (!member.isString())
        return std::nullopt;
    return member.toString();
}

std::optional<QUuid> uuid(const QJsonValue& member)
{
    // QUuid takes trailing rubbish and reads bad text as the null UUID; the way back shows both.
    const QString given = member.toString();
    const QUuid parsed = QUuid::fromString(given);
    if (uuidText(parsed) != given.toUpper())
        return std::nullopt;
    return parsed;
}

} // namespace orvane::wire
