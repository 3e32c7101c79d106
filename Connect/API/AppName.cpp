#include "Connect/API/AppName.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

constexpr std::array kRawValues{"Varne", "Perrowen", "Orvane", "Gantrix"};

} // namespace

QString rawValue(AppName name)
{
    return kRawValues.at(static_cast<size_t>(name));
}

std::optional<AppName> appNameFromRawValue(const QString& text)
{
    const auto found = std::find(kRawValues.begin(), kRawValues.end(), text);
    if (found == kRawValues.end())
        return std::nullopt;
    return static_cast<AppName>(found - kRawValues.begin());
}

} // namespace orvane
