#include "Connect/API/TransferRequests.h"

#include "Connect/API/ConnectAddress.h"
#include "Connect/API/WireFormat.h"

namespace orvane {
namespace {

QJsonObject reportOf(const QUuid& externalID, const TransferFigures& figures, qint64 sequenceIndex)
{
    return {
        {"external_id", wire::uuidText(externalID)}, {"description", figures.stateDescription},
        {"total_size", figures.totalSize},           {"uploaded_size", figures.uploadedSize},
        {"upload_speed", figures.uploadSpeed},       {"time_remaining", figures.timeRemaining},
        {"sequence_index", sequenceIndex},           {"state", Transfer::rawValue(figures.state)},
        {"options", figures.options.toJSON()},
    };
}

QString pathOf(const QUuid& externalID)
{
    return "transfers/" + wire::uuidText(externalID);
}

} // namespace

Request<Transfer> TransferUpdate::request() const
{
    const QJsonObject body = reportOf(externalID, figures, Transfer::sequenceIndex(externalID));
    return Request<Value>::put(connectServiceRoot(), pathOf(externalID), body);
}

ThrottlingPriority TransferUpdate::priority() const
{
    return isFinal() ? ThrottlingPriority::finalUpdate : ThrottlingPriority::progressUpdate;
}

bool TransferCreate::updateValues(const TransferUpdate& update)
{
    if (update.externalID != externalID)
        return false;
    figures = update.figures;
    return true;
}

QJsonObject TransferCreate::toJSON() const
{
    QJsonObject json = reportOf(externalID, figures, sequenceIndex);
    json["source"] = source.toJSON();
    if (destination)
        json["destination"] = destination->toJSON();
    return json;
}

Request<Transfer> TransferCreate::request() const
{
    return Request<Value>::post(connectServiceRoot(), "transfers", toJSON());
}

Request<EmptyValue> TransferDelete::request() const
{
    return Request<Value>::deletion(connectServiceRoot(), pathOf(externalID));
}

Request<EmptyValue> TransferDeleteStale::request() const
{
    return Request<Value>::deletion(connectServiceRoot(), "transfers");
}

} // namespace orvane
