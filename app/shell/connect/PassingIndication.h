#pragma once

#include "platform/Queues.h"

namespace orvane {

/// A flag that stays on until two seconds after it was last raised. For the main thread.
class PassingIndication {
public:
    explicit PassingIndication(Work onChange)
        : m_onChange(std::move(onChange))
    {}

    bool isOn() const { return m_isOn; }

    void raise()
    {
        m_fall = runOnMainAfter(2s, [this] { set(false); });
        set(true);
    }

private:
    void set(bool isOn)
    {
        m_isOn = isOn;
        m_onChange();
    }

    const Work m_onChange;
    bool m_isOn = false;
    DelayedWork m_fall;
};

} // namespace orvane
