#pragma once

#include "platform/Lifetime.h"

#include <QVariantMap>

#include <functional>
#include <map>

namespace orvane {

/// Named notifications between layers that must not know each other. Any thread may post or
/// observe; observers run on the posting thread, in the order they came, before post() returns.
class NotificationCenter {
public:
    using Handler = std::function<void(const QVariantMap& userInfo)>;

    /// Keeps an observer subscribed. Its end waits for a call in progress on another thread.
    class [[nodiscard]] Token {
    public:
        Token() = default;

    private:
        friend class NotificationCenter;
        std::unique_ptr<Lifetime> m_lifetime;
        std::shared_ptr<const Handler> m_handler;
    };

    static NotificationCenter& defaultCenter();

    Token observe(const QString& name, Handler handler);
    void post(const QString& name, const QVariantMap& userInfo = {});

    /// Posts at once on the main thread, and through the main queue from any other.
    void postOnMain(const QString& name, const QVariantMap& userInfo = {});

private:
    std::mutex m_mutex;
    std::map<QString, std::vector<std::weak_ptr<const Handler>>> m_handlers;
};

} // namespace orvane
