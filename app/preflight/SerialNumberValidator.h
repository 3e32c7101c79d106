#pragma once

#include "tapekit/ltfs/Vendors.h"

#include <functional>

namespace orvane {

/// Judges, as it is typed, whether an enclosure's serial number has the form its vendor uses.
struct SerialNumberValidator {
    void controlTextDidChange(const QString& text) const;

    std::optional<ThunderboltVendor> thunderboltVendor;
    std::function<void(bool)> isValidInput;
    /// Gets an explanation, or an empty text to take it back.
    std::function<void(const QString&)> message;
};

} // namespace orvane
