#include "Connect/Interface/ConnectController.h"

#include "Connect/API/ConnectAddress.h"
#include "Connect/Interface/DeviceUUID.h"

namespace orvane {

ConnectController::ConnectController(AppName appName, std::unique_ptr<Networking> network,
                                     std::unique_ptr<ThrottlingClock> clock)
    : m_appName(appName)
    , m_throttling(std::move(network), std::move(clock))
{}

QUrl ConnectController::apiBaseDomain()
{
    return connectBaseAddress();
}

QUrl ConnectController::supportURL() const
{
    return connectDocumentationAddress(m_appName);
}

void ConnectController::resetClient(const QString& connectionName, const QString& productKey,
                                    RequestCompletion<Client> completion)
{
    const auto registerAnew = [=, this, finish = endingChange(std::move(completion))](
                                  const RequestResult<EmptyValue>& deletion) {
        if (deletion)
            createClient(connectionName, productKey, finish);
        else
            finish(tl::unexpected(deletion.error()));
    };
    beginChange({.start = [this, registerAnew] { removeClient(registerAnew); }});
}

void ConnectController::updateClient(const QString& connectionName)
{
    if (const auto registered = client())
        m_throttling.scheduleRequest(ClientUpdate{registered->id, connectionName});
}

void ConnectController::deleteClient(EmptyCompletion completion)
{
    m_throttling.forgetTransfers();
    const EmptyCompletion finish = endingChange(std::move(completion));
    beginChange({.start = [this, finish] { removeClient(finish); }, .isDeletion = true});
}

void ConnectController::createPincode()
{
    m_throttling.scheduleRequest(PincodeCreate{[this](const RequestResult<Pincode>& result) {
        m_pincode->assign(result ? std::optional(*result) : std::nullopt);
    }});
}

void ConnectController::deletePincode(const EmptyCompletion& completion)
{
    m_throttling.scheduleRequest(PincodeDelete{[this, completion](const auto& result) {
        if (result)
            m_pincode->assign(std::nullopt);
        if (completion)
            completion(result);
    }});
}

void ConnectController::deleteAllSubscribers(EmptyCompletion completion)
{
    m_throttling.scheduleRequest(SubscriberDelete{.completion = std::move(completion)});
}

void ConnectController::revokeAllConnections(const EmptyCompletion& completion)
{
    // Both requests share a queue, so the first has ended by the time the second does.
    const auto subscriberDeletion = std::make_shared<RequestResult<EmptyValue>>();
    deleteAllSubscribers(
        [subscriberDeletion](const auto& result) { *subscriberDeletion = result; });
    deletePincode([this, subscriberDeletion, completion](const auto& pincodeDeletion) {
        if (pincodeDeletion)
            createPincode();
        if (completion)
            completion(subscriberDeletion->has_value() ? pincodeDeletion : *subscriberDeletion);
    });
}

std::optional<Client> ConnectController::client() const
{
    const std::scoped_lock lock(m_mutex);
    return m_client;
}

void ConnectController::setPincodeDidChange(ObservedPincode::Observer observer)
{
    m_pincode->setObserver(std::move(observer));
}

void ConnectController::beginChange(const RegistrationChange& change)
{
    std::unique_lock lock(m_mutex);
    m_changes.push_back(change);
    const bool isItsTurn = m_changes.size() == 1;
    lock.unlock();
    if (isItsTurn)
        change.start();
    else
        m_throttling.sendIfIdle(); // The change ahead may have used up its retries.
}

template <typename Value>
RequestCompletion<Value> ConnectController::endingChange(RequestCompletion<Value> completion)
{
    return [this, completion](const RequestResult<Value>& result) {
        std::unique_lock lock(m_mutex);
        m_changes.pop_front();
        const auto startNext = m_changes.empty() ? nullptr : m_changes.front().start;
        lock.unlock();
        if (completion)
            completion(result);
        if (startNext)
            startNext();
    };
}

bool ConnectController::isDeletionWaiting() const
{
    const std::scoped_lock lock(m_mutex);
    return m_changes.back().isDeletion;
}

void ConnectController::createClient(const QString& connectionName, const QString& productKey,
                                     const RequestCompletion<Client>& completion)
{
    const auto didCreate = [this, completion](const RequestResult<Client>& result) {
        setClient(result ? std::optional(*result) : std::nullopt);
        if (result && !isDeletionWaiting()) {
            createPincode();
            deleteStaleTransfersOnce();
        }
        completion(result);
    };
    m_throttling.scheduleRequest(ClientCreate{
        .externalID = deviceUUID(),
        .name = connectionName,
        .appName = m_appName,
        .productKey = productKey.isEmpty() ? std::nullopt : std::optional(productKey),
        .completion = didCreate,
    });
}

void ConnectController::removeClient(const EmptyCompletion& completion)
{
    const auto registered = client();
    if (!registered)
        return completion(EmptyValue());
    const auto didDelete = [this, completion](const RequestResult<EmptyValue>& result) {
        if (result) {
            setClient(std::nullopt);
            m_pincode->assign(std::nullopt);
        }
        completion(result);
    };
    m_throttling.scheduleRequest(ClientDelete{registered->id, didDelete});
}

void ConnectController::setClient(std::optional<Client> client)
{
    const std::scoped_lock lock(m_mutex);
    m_client = std::move(client);
}

void ConnectController::deleteStaleTransfersOnce()
{
    if (m_deletedStaleTransfers)
        return;
    m_throttling.scheduleRequest(TransferDeleteStale{[this](const auto& result) {
        if (result)
            m_deletedStaleTransfers = true;
    }});
}

} // namespace orvane
