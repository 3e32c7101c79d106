#pragma once

#include "Connect/API/Throttlable.h"

#include <QUuid>

namespace orvane {

/// The service's record of one end of a transfer.
struct Disk {
    enum class DiskType { source, destination };

    QUuid externalID;
    QString id;
    QString name;
    QString kind;
    bool legacy = false;

    static std::optional<Disk> fromJSON(const QJsonValue& json);
};

/// A request of its own, and the form in which transfers and groups name their disks.
struct DiskCreate {
    using Value = Disk;

    Disk::DiskType type; ///< Selects the path; never part of the body.
    QUuid externalID;
    QString name;
    qint64 sortIndex = 0;
    QString kind;
    RequestCompletion<Value> completion{};

    QJsonObject toJSON() const;
    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::disk; }
};

struct DiskDelete {
    using Value = EmptyValue;

    QString diskID;
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::disk; }
};

} // namespace orvane
