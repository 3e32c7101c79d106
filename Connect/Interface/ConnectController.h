#pragma once

#include "Connect/Interface/ObservedPincode.h"
#include "Connect/Network/Throttling.h"

#include <deque>

namespace orvane {

/// This computer's registration with the connect service, and its pairing code. It remembers
/// nothing between runs.
///
/// Shared by the bridge and the pane's model. Every operation may be called from any thread and
/// returns at once. Completions run on the network's thread and must not destroy the controller.
class ConnectController {
public:
    using EmptyCompletion = RequestCompletion<EmptyValue>;

    static constexpr auto enableConnectPreferencesKey = "QVIDefaultsConnectNotifications";
    static constexpr auto computerNamePreferencesKey = "QVIDefaultsConnectConnectionName";

    ConnectController(AppName appName, std::unique_ptr<Networking> network,
                      std::unique_ptr<ThrottlingClock> clock = ThrottlingClock::standard());

    /// The service's base address, which is its web page too. Empty if none is configured.
    static QUrl apiBaseDomain();
    /// The documentation of the feature. Empty if no documentation address is configured.
    QUrl supportURL() const;

    /// Registers anew, after deleting the registration if there is one, then asks for a code.
    /// An empty product key is not sent.
    void resetClient(const QString& connectionName, const QString& productKey,
                     RequestCompletion<Client> completion);
    /// Does nothing without a registration.
    void updateClient(const QString& connectionName);
    /// Stops reporting transfers and deletes the registration, waiting for one that is under way.
    /// With none it succeeds before it returns.
    void deleteClient(EmptyCompletion completion);

    void createPincode();
    void deletePincode(const EmptyCompletion& completion);
    void deleteAllSubscribers(EmptyCompletion completion);
    /// Succeeds when both the subscribers and the code are gone; the new code follows later.
    void revokeAllConnections(const EmptyCompletion& completion);

    std::optional<Client> client() const;
    std::optional<Pincode> pincode() const { return m_pincode->value(); }
    /// There is one observer; it runs on the main thread.
    ObservedPincode::Observer pincodeDidChange() const { return m_pincode->observer(); }
    void setPincodeDidChange(ObservedPincode::Observer observer);

    Throttling& throttling() { return m_throttling; }

private:
    /// A reset or a deletion. Each needs the outcome of the one before, so they take turns.
    struct RegistrationChange {
        std::function<void()> start;
        bool isDeletion = false;
    };

    void beginChange(const RegistrationChange& change);
    template <typename Value>
    RequestCompletion<Value> endingChange(RequestCompletion<Value> completion);
    bool isDeletionWaiting() const;

    void createClient(const QString& connectionName, const QString& productKey,
                      const RequestCompletion<Client>& completion);
    void removeClient(const EmptyCompletion& completion);
    void setClient(std::optional<Client> client);
    void deleteStaleTransfersOnce();

    const AppName m_appName;
    const std::shared_ptr<ObservedPincode> m_pincode = std::make_shared<ObservedPincode>();
    mutable std::mutex m_mutex;
    std::optional<Client> m_client;
    std::deque<RegistrationChange> m_changes; // The first is under way.
    std::atomic<bool> m_deletedStaleTransfers = false;
    Throttling m_throttling; // Last, so that its completions end before the members they use.
};

} // namespace orvane
