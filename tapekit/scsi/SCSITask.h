#pragma once

#include "platform/ScsiTransport.h"
#include "tapekit/scsi/SenseData.h"

#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace orvane {

/// For the commands that a device answers from its memory.
inline constexpr std::chrono::milliseconds kSCSIQueryTimeout{1000};

/// How a command ended, whether or not the device answered.
struct SCSITaskOutcome {
    SCSITaskStatus status = SCSITaskStatus::NoStatus;
    ScsiSense sense{};
    QByteArray data = {};
    std::optional<Error> transportError = {};

    bool isGood() const { return status == SCSITaskStatus::Good; }

    /// The data of a command that succeeded. Otherwise the error of its sense data or, for any
    /// other failure, what `commandError` makes of a message.
    Result<QByteArray> dataOr(Error (*commandError)(const QString&)) const;
    /// The same for a command without data; a device that gave no answer is named in the error.
    Result<void> completionOr(Error (*commandError)(const QString&)) const;
};

SCSITaskOutcome runTask(ScsiTransport& device, const ScsiTask& task);

/// The same, and records the outcome as the process's last status and sense data.
SCSITaskOutcome runRecordedTask(ScsiTransport& device, const ScsiTask& task);

/// Runs a LOG SENSE or READ ATTRIBUTE and parses its answer. These report a command that failed as
/// a dictionary, with the one entry "Log Sense Error".
Result<QVariantMap> runQuery(ScsiTransport& device, const Result<QByteArray>& cdb,
                             std::uint32_t allocationLength,
                             const std::function<Result<QVariantMap>(const QByteArray&)>& parse);

} // namespace orvane
