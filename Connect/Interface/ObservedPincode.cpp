#include "Connect/Interface/ObservedPincode.h"

#include "platform/Queues.h"

namespace orvane {

std::optional<Pincode> ObservedPincode::value() const
{
    const std::scoped_lock lock(m_mutex);
    return m_value;
}

void ObservedPincode::assign(std::optional<Pincode> pincode)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_value = std::move(pincode);
    }
    runOnMain([weakSelf = weak_from_this()] {
        const auto self = weakSelf.lock();
        if (const Observer observer = self ? self->observer() : Observer())
            observer(self->value());
    });
}

ObservedPincode::Observer ObservedPincode::observer() const
{
    const std::scoped_lock lock(m_mutex);
    return m_observer;
}

void ObservedPincode::setObserver(Observer observer)
{
    const std::scoped_lock lock(m_mutex);
    m_observer = std::move(observer);
}

} // namespace orvane
