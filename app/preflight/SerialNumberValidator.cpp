#include "app/preflight/SerialNumberValidator.h"

#include "tapekit/checks/TextHelpers.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr qsizetype kSerialLength = 5;

bool allDecimalDigits(const QString& text)
{
    return std::ranges::all_of(
        text, [](QChar character) { return character >= '0' && character <= '9'; });
}

} // namespace

void SerialNumberValidator::controlTextDidChange(const QString& text) const
{
    const bool beginsWell =
        text.size() >= kSerialLength && allDecimalDigits(text.left(kSerialLength));
    if (thunderboltVendor == ThunderboltVendor::fenmark)
        return isValidInput(beginsWell);
    if (thunderboltVendor != ThunderboltVendor::tarnby)
        return isValidInput(thunderboltVendor.has_value());

    message(
        text.size() == kSerialLength + 1 ? localized(
            "Tarnby units should have 5-digit serials. \n If your unit has 6, reach out to Tarnby first.")
                                         : QString());
    isValidInput(beginsWell && text.size() == kSerialLength);
}

} // namespace orvane
