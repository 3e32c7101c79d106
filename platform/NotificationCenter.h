#pragma once

#include "platform/Lifetime.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace orvane {

/// Where the observers of a notification are called.
enum class ObserverThread {
    /// On the thread that posts, before post() returns.
    posting,
    /// On the main thread: at once when posted there, and through the main queue, in the order
    /// posted, from any other thread.
    main,
};

/// What a notification carries when it carries nothing.
struct NoPayload {};

/// A notification's name, with the value that it carries and the thread its observers are called
/// on. Whatever declares a name must give it the same payload: the center ends the program when
/// one name is used with two.
template <typename Payload = NoPayload, ObserverThread thread = ObserverThread::main>
struct Notification {
    using PayloadType = Payload;
    static constexpr ObserverThread observerThread = thread;

    QString name;
};

template <typename Payload = NoPayload>
using MainThreadNotification = Notification<Payload, ObserverThread::main>;
template <typename Payload = NoPayload>
using PostingThreadNotification = Notification<Payload, ObserverThread::posting>;

/// Notifications between layers that must not know each other. Any thread may post or observe;
/// observers run in the order they came, on the thread that the notification names.
class NotificationCenter {
public:
    /// Keeps an observer subscribed. Its end waits for a call in progress on another thread.
    class [[nodiscard]] Token {
    public:
        Token() = default;

    private:
        friend class NotificationCenter;
        std::unique_ptr<Lifetime> m_lifetime;
        std::shared_ptr<const std::function<void(const void*)>> m_handler;
    };

    static NotificationCenter& defaultCenter();

    /// The handler takes the payload, or nothing.
    template <typename Payload, ObserverThread thread, typename Handler>
    Token observe(const Notification<Payload, thread>& notification, Handler handler)
    {
        return observe(notification.name, typeid(Payload),
                       [handler = std::move(handler)](const void* payload) mutable {
                           if constexpr (std::is_invocable_v<Handler&, const Payload&>)
                               handler(*static_cast<const Payload*>(payload));
                           else
                               handler();
                       });
    }

    template <typename Payload, ObserverThread thread>
    void post(const Notification<Payload, thread>& notification,
              const std::type_identity_t<Payload>& payload = {})
    {
        if constexpr (thread == ObserverThread::main) {
            if (!isOnMainThread())
                return queueOnMain([this, name = notification.name, payload] {
                    deliver(name, typeid(Payload), &payload);
                });
        }
        deliver(notification.name, typeid(Payload), &payload);
    }

private:
    struct Observers {
        std::type_index payloadType;
        std::vector<std::weak_ptr<const std::function<void(const void*)>>> handlers;
    };

    Token observe(const QString& name, const std::type_info& payloadType,
                  std::function<void(const void*)> handler);
    void deliver(const QString& name, const std::type_info& payloadType, const void* payload);
    Observers& observersLocked(const QString& name, const std::type_info& payloadType);

    static bool isOnMainThread();
    static void queueOnMain(std::function<void()> delivery);

    std::mutex m_mutex;
    std::map<QString, Observers> m_observers;
};

} // namespace orvane
