#pragma once

#include "Connect/API/AppName.h"
#include "Connect/API/Throttlable.h"

#include <QUuid>

namespace orvane {

/// This computer's registration with the service.
struct Client {
    QString id;

    static std::optional<Client> fromJSON(const QJsonValue& json);
};

struct ClientCreate {
    using Value = Client;

    QUuid externalID;
    QString name;
    AppName appName;
    std::optional<QString> productKey{};
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::client; }
};

struct ClientUpdate {
    using Value = Client;

    QString clientID;
    std::optional<QString> name{};
    std::optional<bool> enabled{};
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::client; }
};

struct ClientDelete {
    using Value = EmptyValue;

    QString clientID;
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::client; }
};

} // namespace orvane
