#pragma once

#include "platform/ScsiTransport.h"

#include <QString>

#include <cstdint>

namespace orvane {

/// The statuses that the commands tell apart.
enum class SCSITaskStatus : std::uint8_t {
    Good = 0x00,
    CheckCondition = 0x02,
    Busy = 0x08,
    NoStatus = 0xFF, ///< The device gave no answer.
};

/// One line that describes sense data; never empty. `verbose` also dumps it to standard output.
QString errorDescriptionFromSenseData(const ScsiSense& sense, bool verbose = false);

/// Prints the sense key and the additional sense code to standard output.
void printSenseString(const ScsiSense& sense);

QString StringForSCSITaskStatus(SCSITaskStatus status);

} // namespace orvane
