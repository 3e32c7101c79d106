#include "Connect/API/TransferGroup.h"

#include "Connect/API/ConnectAddress.h"
#include "Connect/API/WireFormat.h"

#include <QJsonArray>

#include <algorithm>

namespace orvane {
namespace {

QString pathOf(const QUuid& externalID)
{
    return "transfer-groups/" + wire::uuidText(externalID);
}

} // namespace

std::optional<TransferGroup> TransferGroup::fromJSON(const QJsonValue& json)
{
    const auto externalID = wire::uuid(json["external_id"]);
    const auto id = wire::text(json["id"]);
    const QJsonValue list = json["transfers"];
    if (!externalID || !id || !(list.isArray() || list.isNull() || list.isUndefined()))
        return std::nullopt;

    TransferGroup group{*externalID, *id};
    for (const QJsonValue element : list.toArray()) {
        const auto transfer = Transfer::fromJSON(element);
        if (!transfer)
            return std::nullopt;
        group.transfers.push_back(*transfer);
    }
    return group;
}

bool TransferGroupCreate::updateValues(const TransferUpdate& update)
{
    const auto entry = std::ranges::find(transfers, update.externalID, &TransferCreate::externalID);
    return entry != transfers.end() && entry->updateValues(update);
}

Request<TransferGroup> TransferGroupCreate::request() const
{
    QJsonObject body{
        {"external_id", wire::uuidText(externalID)},
        {"source", source.toJSON()},
        {"options", options.toJSON()},
    };
    QJsonArray list;
    for (const TransferCreate& transfer : transfers)
        list.append(transfer.toJSON());
    if (!list.isEmpty())
        body["transfers"] = list;
    return Request<Value>::post(connectServiceRoot(), "transfer-groups", body);
}

Request<Transfer> TransferGroupUpdate::request() const
{
    return Request<Value>::post(connectServiceRoot(), pathOf(externalID) + "/transfers",
                                transfer.toJSON());
}

Request<EmptyValue> TransferGroupDelete::request() const
{
    return Request<Value>::deletion(connectServiceRoot(), pathOf(externalID));
}

} // namespace orvane
