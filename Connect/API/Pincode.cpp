#include "Connect/API/Pincode.h"

#include "Connect/API/ConnectAddress.h"
#include "Connect/API/WireFormat.h"

namespace orvane {

std::optional<Pincode> Pincode::fromJSON(const QJsonValue& json)
{
    const auto value = wire::text(json["value"]);
    if (!value)
        return std::nullopt;
    return Pincode{*value};
}

Request<Pincode> PincodeCreate::request() const
{
    return Request<Value>::post(connectServiceRoot(), "pincodes", bytesToJSON({}));
}

Request<EmptyValue> PincodeDelete::request() const
{
    return Request<Value>::deletion(connectServiceRoot(), "pincodes");
}

Request<EmptyValue> SubscriberDelete::request() const
{
    const QString path = identifier ? QString("subscribers/" + *identifier) : "subscribers";
    return Request<Value>::deletion(connectServiceRoot(), path);
}

} // namespace orvane
