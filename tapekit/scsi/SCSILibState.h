#pragma once

#include "tapekit/scsi/SCSI_Drive.h"
#include "tapekit/scsi/SenseData.h"

#include <QByteArray>

#include <chrono>
#include <mutex>
#include <optional>

namespace orvane {

inline constexpr std::chrono::milliseconds kSCSITaskTimeoutDuration{120'000};

/// What the SCSI layer keeps for the whole process. Commands publish their outcome here for
/// diagnosis; no command takes its own outcome from it.
struct SCSILibState {
    SCSITaskStatus lastTaskStatus = SCSITaskStatus::Good;
    ScsiSense lastSenseData{};
    std::optional<Error> currentError;
    std::chrono::milliseconds commandTimeout = kSCSITaskTimeoutDuration;
    std::optional<SCSI_Drive> currentRobot; ///< The changer that appeared last.
    QByteArray lastUsedEncoding = "ISO-8859-1";
};

/// The state, locked until the end of the expression: `LockedSCSILibState()->commandTimeout`.
class LockedSCSILibState {
public:
    LockedSCSILibState();
    SCSILibState* operator->() const;

private:
    std::lock_guard<std::mutex> m_lock;
};

SCSITaskStatus sCSILibLastTaskStatus();
ScsiSense sCSILibLastSenseData();
std::chrono::milliseconds commandTimeout();

/// Makes the error the current one and passes it on as a failure.
tl::unexpected<Error> failCommand(Error error);
/// The same for an argument or an answer that does not pass a check.
tl::unexpected<Error> failCheck(const QString& text);

} // namespace orvane
