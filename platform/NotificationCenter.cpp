#include "platform/NotificationCenter.h"

#include "platform/Queues.h"

namespace orvane {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::observe(const QString& name,
                                                      const std::type_info& payloadType,
                                                      std::function<void(const void*)> handler)
{
    Token token;
    token.m_lifetime = std::make_unique<Lifetime>();
    token.m_handler = std::make_shared<const std::function<void(const void*)>>(
        token.m_lifetime->guard(std::move(handler)));

    const std::scoped_lock lock(m_mutex);
    auto& handlers = observersLocked(name, payloadType).handlers;
    std::erase_if(handlers, [](const auto& entry) { return entry.expired(); });
    handlers.push_back(token.m_handler);
    return token;
}

void NotificationCenter::deliver(const QString& name, const std::type_info& payloadType,
                                 const void* payload)
{
    std::unique_lock lock(m_mutex);
    const auto handlers = observersLocked(name, payloadType).handlers;
    lock.unlock();

    for (const auto& entry : handlers) {
        if (const auto handler = entry.lock())
            (*handler)(payload);
    }
}

NotificationCenter::Observers&
NotificationCenter::observersLocked(const QString& name, const std::type_info& payloadType)
{
    const auto entry = m_observers.try_emplace(name, Observers{payloadType, {}}).first;
    // A handler would read the payload as what it is not.
    if (entry->second.payloadType != payloadType)
        qFatal("The notification %s carries %s, not %s", qPrintable(name),
               entry->second.payloadType.name(), payloadType.name());
    return entry->second;
}

bool NotificationCenter::isOnMainThread()
{
    return isMainThread();
}

void NotificationCenter::queueOnMain(std::function<void()> delivery)
{
    runOnMain(std::move(delivery));
}

} // namespace orvane
