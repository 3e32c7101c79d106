#include "tapekit/checks/ThunderboltCheck.h"

namespace orvane {

ThunderboltCheck::ThunderboltCheck(SystemFactsPtr facts)
    : m_facts(std::move(facts))
{}

std::vector<ThunderboltVendor> ThunderboltCheck::presentVendors() const
{
    const QString text = profile();
    std::vector<ThunderboltVendor> present;
    for (const ThunderboltVendor vendor : acceptedThunderboltVendors) {
        if (text.contains(prettyVendorName(vendor)))
            present.push_back(vendor);
    }
    return present;
}

std::optional<HardwareInfo> ThunderboltCheck::hardwareInfo(ThunderboltVendor vendor) const
{
    HardwareInfo info{.thunderboltVendor = vendor, .thunderboltDeviceName = "Fenmark"};
    if (!info.isActionableThunderboltVendor())
        return std::nullopt;
    if (vendor == ThunderboltVendor::tarnby)
        info.thunderboltDeviceName = isTarnbyDeviceConnected() ? "Velder" : "Corla";
    return info;
}

bool ThunderboltCheck::isTarnbyDeviceConnected() const
{
    return profile().contains("Velder");
}

std::optional<ThunderboltEnclosure> ThunderboltCheck::enclosureAwaitingApproval() const
{
    for (const ThunderboltEnclosure& enclosure : m_facts->enclosures()) {
        if (!enclosure.authorized)
            return enclosure;
    }
    return std::nullopt;
}

QString ThunderboltCheck::profile() const
{
    QString text;
    for (const ThunderboltEnclosure& enclosure : m_facts->enclosures())
        text += enclosure.vendorName + '\n' + enclosure.deviceName + '\n';
    return text;
}

} // namespace orvane
