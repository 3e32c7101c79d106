#include "Connect/API/Transfer.h"

#include "Connect/API/WireFormat.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <mutex>

namespace orvane {
namespace {

struct StateNames {
    const char* caseName;
    const char* rawValue;
};

// In the order of Transfer::State.
constexpr std::array<StateNames, 11> kStateNames{{
    {"queued", "queued"},
    {"preparing", "preparing"},
    {"waitingForCodex", "waiting_for_codex"},
    {"transferring", "transferring"},
    {"canceling", "canceling"},
    {"finishing", "finishing"},
    {"stopped", "stopped"},
    {"canceled", "canceled"},
    {"completed", "completed"},
    {"completedWithWarnings", "completed_with_warnings"},
    {"failed", "failed"},
}};

std::mutex sequenceMutex;
QHash<QUuid, qint64> sequenceIndexLookup; // The index drawn last.

} // namespace

std::optional<Transfer> Transfer::fromJSON(const QJsonValue& json)
{
    const auto externalID = wire::uuid(json["external_id"]);
    const auto id = wire::text(json["id"]);
    const auto state = stateFromRawValue(json["state"].toString());
    if (!externalID || !id || !state)
        return std::nullopt;
    if (*state == State::completed)
        deleteSequenceIndex(*externalID);
    return Transfer{*externalID, *id, *state};
}

QString Transfer::rawValue(State state)
{
    return kStateNames.at(static_cast<size_t>(state)).rawValue;
}

std::optional<Transfer::State> Transfer::stateFromRawValue(const QString& text)
{
    const auto found = std::ranges::find_if(
        kStateNames, [&](const StateNames& names) { return text == names.rawValue; });
    if (found == kStateNames.end())
        return std::nullopt;
    return static_cast<State>(found - kStateNames.begin());
}

QString Transfer::caseName(State state)
{
    return kStateNames.at(static_cast<size_t>(state)).caseName;
}

qint64 Transfer::sequenceIndex(const QUuid& transferID)
{
    const std::scoped_lock lock(sequenceMutex);
    return ++sequenceIndexLookup[transferID];
}

void Transfer::deleteSequenceIndex(const QUuid& transferID)
{
    const std::scoped_lock lock(sequenceMutex);
    sequenceIndexLookup.remove(transferID);
}

} // namespace orvane
