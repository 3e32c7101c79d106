#include "platform/NotificationCenter.h"

#include "platform/Queues.h"

namespace orvane {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::observe(const QString& name, Handler handler)
{
    Token token;
    token.m_lifetime = std::make_unique<Lifetime>();
    token.m_handler = std::make_shared<const Handler>(token.m_lifetime->guard(std::move(handler)));

    const std::scoped_lock lock(m_mutex);
    auto& handlers = m_handlers[name];
    std::erase_if(handlers, [](const auto& entry) { return entry.expired(); });
    handlers.push_back(token.m_handler);
    return token;
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    std::unique_lock lock(m_mutex);
    const auto handlers = m_handlers[name];
    lock.unlock();

    for (const auto& entry : handlers) {
        if (const auto handler = entry.lock())
            (*handler)(userInfo);
    }
}

void NotificationCenter::postOnMain(const QString& name, const QVariantMap& userInfo)
{
    if (isMainThread())
        post(name, userInfo);
    else
        runOnMain([this, name, userInfo] { post(name, userInfo); });
}

} // namespace orvane
