#pragma once

#include "Connect/API/Disk.h"
#include "Connect/API/Options.h"
#include "Connect/API/Transfer.h"

namespace orvane {

/// How a transfer stands: what its creation and each of its updates report alike.
struct TransferFigures {
    QString stateDescription{};
    qint64 totalSize = 0;     ///< Bytes.
    qint64 uploadedSize = 0;  ///< Bytes.
    qint64 uploadSpeed = 0;   ///< Bytes per second.
    qint64 timeRemaining = 0; ///< Seconds.
    Transfer::State state = Transfer::State::queued;
    Options options{};
};

struct TransferUpdate {
    using Value = Transfer;

    QUuid externalID;
    TransferFigures figures;
    RequestCompletion<Value> completion{};

    bool isFinal() const { return Transfer::isFinal(figures.state); }
    /// Each call draws a new sequence index.
    Request<Value> request() const;
    ThrottlingPriority priority() const;
};

/// A request of its own, and the form in which a group lists its transfers.
struct TransferCreate {
    using Value = Transfer;

    QUuid externalID;
    DiskCreate source;
    std::optional<DiskCreate> destination{};
    TransferFigures figures{};
    qint64 sequenceIndex = 0;
    RequestCompletion<Value> completion{};

    /// Takes over the figures of an update of this transfer; false for any other update.
    bool updateValues(const TransferUpdate& update);
    QJsonObject toJSON() const;
    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::transfer; }
};

struct TransferDelete {
    using Value = EmptyValue;

    QUuid externalID;
    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::transfer; }
};

/// Removes the transfers that earlier runs left unfinished.
struct TransferDeleteStale {
    using Value = EmptyValue;

    RequestCompletion<Value> completion{};

    Request<Value> request() const;
    ThrottlingPriority priority() const { return ThrottlingPriority::transfer; }
};

} // namespace orvane
