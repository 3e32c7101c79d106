#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

namespace orvane {

/// Sense data in the fixed format.
using ScsiSense = std::array<std::uint8_t, 18>;

/// One command. Data moves in at most one direction.
struct ScsiTask {
    QByteArray cdb;
    QByteArray dataOut = {};
    std::uint32_t dataInLength = 0;
    std::chrono::milliseconds timeout{0};
};

/// The device's answer to a command.
struct ScsiTaskResult {
    std::uint8_t status = 0;
    ScsiSense sense{};
    QByteArray data; ///< Only the bytes that arrived.
};

/// Exclusive access to one SCSI device, for as long as the object lives. Commands block, so it
/// belongs to a worker thread. Errors are in the POSIX domain.
class ScsiTransport {
public:
    /// Opens a generic SCSI node, or a Unix socket that stands in its place. EBUSY means that
    /// another program has the device.
    static Result<std::unique_ptr<ScsiTransport>> open(const QString& node);

    virtual ~ScsiTransport() = default;

    /// An error means that the device gave no answer; a refusal is a status in the result.
    virtual Result<ScsiTaskResult> execute(const ScsiTask& task) = 0;
};

/// How long a transport really waits. A time-out makes the kernel reset the drive, and the first
/// load of a cartridge can calibrate for hours.
std::chrono::milliseconds effectiveTimeout(const ScsiTask& task);

/// Sense data of either format and any length, in the fixed format.
ScsiSense fixedFormatSense(const QByteArray& sense);

} // namespace orvane
