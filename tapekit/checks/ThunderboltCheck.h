#pragma once

#include "tapekit/checks/HardwareInfo.h"
#include "tapekit/checks/SystemFacts.h"

namespace orvane {

/// Looks for the Thunderbolt enclosures that hide their drive until they have a driver. It keeps no
/// state; copies may go to any thread.
class ThunderboltCheck {
public:
    static constexpr std::array acceptedThunderboltVendors{
        ThunderboltVendor::sonnet, ThunderboltVendor::highpoint, ThunderboltVendor::fenmark};

    explicit ThunderboltCheck(SystemFactsPtr facts);

    std::vector<ThunderboltVendor> presentVendors() const;
    std::optional<HardwareInfo> hardwareInfo(ThunderboltVendor vendor) const;
    bool isTarnbyDeviceConnected() const;
    std::optional<ThunderboltEnclosure> enclosureAwaitingApproval() const;

private:
    QString profile() const;

    SystemFactsPtr m_facts;
};

} // namespace orvane
