#pragma once

#include "platform/Error.h"
#include "platform/NotificationCenter.h"
#include "tapekit/base/QVTLTODrivePtr.h"

#include <optional>

// What the tape kit tells the application, and the one thing that it is asked.

namespace orvane {

/// What monitoring knows of a problem that it describes in pieces.
struct DeviceErrorInfo {
    std::optional<QString> description;
    std::optional<QString> reason;
};

/// Either a complete error, or a code, a domain and perhaps the info.
struct DeviceError {
    int errorCode = 0;
    QString errorDomain;
    DeviceErrorInfo errorInfo;
    std::optional<Error> error;
};

/// Posted when monitoring finds a problem.
inline const MainThreadNotification<DeviceError> kQVTLTOKitDeviceErrorNotificationName{
    "QVTLTOKitDeviceErrorNotificationName"};

/// Post it to have the drive manager ask the LTFS tools for their device list.
inline const MainThreadNotification<> kQVLNotificationLTFSRequestDeviceList{
    "QVLNotificationLTFSRequestDeviceList"};

/// A known error that a running LTFS tool printed. No drive when the tool runs for none.
struct LTFSCommandError {
    Error error;
    QVTLTODrivePtr drive;
};

inline const MainThreadNotification<LTFSCommandError> kQVLNotificationLTFSCommandError{
    "QVLNotificationLTFSCommandError"};

} // namespace orvane
