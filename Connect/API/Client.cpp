#include "Connect/API/Client.h"

#include "Connect/API/ConnectAddress.h"
#include "Connect/API/WireFormat.h"

namespace orvane {
namespace {

// The one platform name that the service is known to accept.
constexpr auto kPlatform = "macos";

} // namespace

std::optional<Client> Client::fromJSON(const QJsonValue& json)
{
    const auto id = wire::text(json["id"]);
    if (!id)
        return std::nullopt;
    return Client{*id};
}

Request<Client> ClientCreate::request() const
{
    QJsonObject body{
        {"external_id", wire::uuidText(externalID)},
        {"name", name},
        {"app_name", rawValue(appName)},
        {"platform", kPlatform},
    };
    if (productKey)
        body["product_key"] = *productKey;
    return Request<Value>::post(connectServiceRoot(), "clients", body);
}

Request<Client> ClientUpdate::request() const
{
    QJsonObject body;
    if (name)
        body["name"] = *name;
    if (enabled)
        body["enabled"] = *enabled;
    return Request<Value>::put(connectServiceRoot(), "clients/" + clientID, body);
}

Request<EmptyValue> ClientDelete::request() const
{
    return Request<Value>::deletion(connectServiceRoot(), "clients/" + clientID);
}

} // namespace orvane
