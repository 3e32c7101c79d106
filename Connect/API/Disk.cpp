#include "Connect/API/Disk.h"

#include "Connect/API/ConnectAddress.h"
#include "Connect/API/WireFormat.h"

namespace orvane {

std::optional<Disk> Disk::fromJSON(const QJsonValue& json)
{
    const auto externalID = wire::uuid(json["external_id"]);
    const auto id = wire::text(json["id"]);
    const auto name = wire::text(json["name"]);
    const auto kind = wire::text(json["kind"]);
    const QJsonValue legacy = json["legacy"];
    if (!externalID || !id || !name || !kind || !legacy.isBool())
        return std::nullopt;
    return Disk{*externalID, *id, *name, *kind, legacy.toBool()};
}

QJsonObject DiskCreate::toJSON() const
{
    return {
        {"external_id", wire::uuidText(externalID)},
        {"name", name},
        {"sort_index", sortIndex},
        {"kind", kind},
    };
}

Request<Disk> DiskCreate::request() const
{
    const QString path = type == Disk::DiskType::source ? "sources" : "destinations";
    return Request<Value>::post(connectServiceRoot(), path, toJSON());
}

Request<EmptyValue> DiskDelete::request() const
{
    return Request<Value>::deletion(connectServiceRoot(), "disks/" + diskID);
}

} // namespace orvane
