#pragma once

#include "Connect/API/Pincode.h"

#include <memory>
#include <mutex>

namespace orvane {

/// The current pairing code and the one observer of its changes. Usable from any thread; the
/// observer runs on the main thread, once per assignment, with the code current at that moment.
/// Shared between the controller and the notifications that are under way.
class ObservedPincode : public std::enable_shared_from_this<ObservedPincode> {
public:
    using Observer = std::function<void(const std::optional<Pincode>&)>;

    std::optional<Pincode> value() const;
    void assign(std::optional<Pincode> pincode);

    Observer observer() const;
    void setObserver(Observer observer);

private:
    mutable std::mutex m_mutex;
    std::optional<Pincode> m_value;
    Observer m_observer;
};

} // namespace orvane
