#pragma once

#include "tapekit/checks/Advice.h"
#include "tapekit/checks/HardwareInfo.h"

class QWidget;

// The sheets of the preflight screen.

namespace orvane {

/// Shows the cause, with the command ready to be copied.
void showAdvice(QWidget* window, const Advice& advice);

/// The enclosure vendor whose serial number to ask for.
struct SerialVendor {
    static SerialVendor of(const HardwareList& hardware);

    ThunderboltVendor vendor;
    QString displayName;
};

/// Asks for an enclosure's serial number. Cancelling calls nothing.
void showSerialAlert(QWidget* window, const SerialVendor& vendor,
                     const std::function<void(QString serial)>& onDownload);

} // namespace orvane
