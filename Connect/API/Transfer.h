#pragma once

#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

/// The service's record of a transfer.
struct Transfer {
    enum class State {
        queued,
        preparing,
        waitingForCodex,
        transferring,
        canceling,
        finishing,
        stopped,
        canceled,
        completed,
        completedWithWarnings,
        failed,
    };

    QUuid externalID;
    QString id;
    State state = State::queued;

    /// Decoding a completed transfer also ends its sequence.
    static std::optional<Transfer> fromJSON(const QJsonValue& json);

    static bool isFinal(State state) { return state >= State::stopped; }
    /// What goes over the wire: "completed_with_warnings".
    static QString rawValue(State state);
    static std::optional<State> stateFromRawValue(const QString& text);
    /// "completedWithWarnings".
    static QString caseName(State state);

private:
    friend struct TransferUpdate;

    /// Draws the next of 1, 2, 3, … by which the service orders a transfer's updates.
    static qint64 sequenceIndex(const QUuid& transferID);
    static void deleteSequenceIndex(const QUuid& transferID);
};

} // namespace orvane
