#include "Connect/Interface/ConnectControllerBridge.h"

#include "Connect/Interface/ConnectController.h"
#include "VDQNetworking/Network.h"

#include <QPointer>

namespace orvane {
namespace {

std::optional<QString> textOf(const std::optional<Pincode>& pincode)
{
    return pincode ? std::optional(pincode->value) : std::nullopt;
}

} // namespace

ConnectControllerBridge::ConnectControllerBridge(ConnectAppNameBridge appName, QObject* parent)
    : QObject(parent)
    , m_wrappedValue(std::make_shared<ConnectController>(appName, std::make_unique<Network>()))
{
    setPincodeDidChangeBlock({});
}

void ConnectControllerBridge::resetClient(const QString& connectionName, const QString& productKey,
                                          ConnectCompletionHandler completionHandler)
{
    m_wrappedValue->resetClient(connectionName, productKey,
                                adaptedCompletion<Client>(std::move(completionHandler)));
}

void ConnectControllerBridge::deleteClient(ConnectCompletionHandler completionHandler)
{
    m_wrappedValue->deleteClient(adaptedCompletion<EmptyValue>(std::move(completionHandler)));
}

void ConnectControllerBridge::updateConnectionName(const QString& name)
{
    m_wrappedValue->updateClient(name);
}

void ConnectControllerBridge::revokeAllConnections(ConnectCompletionHandler completionHandler)
{
    m_wrappedValue->revokeAllConnections(
        adaptedCompletion<EmptyValue>(std::move(completionHandler)));
}

void ConnectControllerBridge::createTransferGroup(const ConnectTransferGroupCreateBridge& group)
{
    if (!domainURL().isEmpty())
        m_wrappedValue->throttling().scheduleRequest(group.wrappedValue());
}

void ConnectControllerBridge::updateTransfer(const ConnectTransferUpdateBridge& update)
{
    Throttling& throttling = m_wrappedValue->throttling();
    if (throttling.threadSafeUpdateScheduledTransferRequest(update.wrappedValue()))
        throttling.sendIfIdle();
    else if (!domainURL().isEmpty())
        throttling.scheduleRequest(update.wrappedValue());
}

QString ConnectControllerBridge::transferStateStringValue(ConnectTransferStateBridge state)
{
    return Transfer::caseName(state);
}

std::optional<QString> ConnectControllerBridge::pincode() const
{
    return textOf(m_wrappedValue->pincode());
}

ConnectControllerBridge::PincodeBlock ConnectControllerBridge::pincodeDidChangeBlock() const
{
    return [bridge = QPointer(this)](const std::optional<QString>& code) {
        if (const auto observer = bridge ? bridge->m_wrappedValue->pincodeDidChange() : nullptr)
            observer(code ? std::optional(Pincode{*code}) : std::nullopt);
    };
}

void ConnectControllerBridge::setPincodeDidChangeBlock(PincodeBlock block)
{
    m_wrappedValue->setPincodeDidChange(
        [bridge = QPointer(this), block = std::move(block)](const std::optional<Pincode>& pincode) {
            if (bridge)
                emit bridge->pincodeWillChange();
            if (block)
                block(textOf(pincode));
            if (bridge)
                emit bridge->pincodeChanged();
        });
}

QUrl ConnectControllerBridge::domainURL()
{
    return ConnectController::apiBaseDomain();
}

QUrl ConnectControllerBridge::supportURL() const
{
    return m_wrappedValue->supportURL();
}

QString ConnectControllerBridge::enableConnectPreferencesKey()
{
    return ConnectController::enableConnectPreferencesKey;
}

QString ConnectControllerBridge::computerNamePreferencesKey()
{
    return ConnectController::computerNamePreferencesKey;
}

} // namespace orvane
