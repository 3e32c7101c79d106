#pragma once

#include <QString>

namespace orvane {

// The entries of QVTLTODrive::tapeInfo().
inline const QString kQVTLTOTapeNameKey = "Tape Name";
inline const QString kQVTLTOSerialNameKey = "Serial Name";
inline const QString kQVTLTOVendorNameKey = "Vendor Name";
inline const QString kQVTLTOProductNameKey = "Product Name";
inline const QString kQVTLTOGenerationNameKey = "Generation Name";
inline const QString kQVTLTOThunderboltDeviceSerialNameKey = "Thunderbolt Device Serial Name";
inline const QString kQVTLTODeviceSerialNameKey = "LTO Device Serial Name";
inline const QString kQVTLTODeviceMountPath = "Mount Path";

/// The argument of QVTLTODriveManager::renameDrive().
inline const QString kQVTLTORenameArgumentNameKey = "name";

/// Posted on the main thread when monitoring finds a problem. It carries either a complete Error
/// under the last key, or a code, a domain and perhaps a map with kQVTLTODeviceErrorDescriptionKey.
inline const QString kQVTLTOKitDeviceErrorNotificationName = "QVTLTOKitDeviceErrorNotificationName";
inline const QString kQVTLTOKitDeviceErrorNotificationErrorCode =
    "QVTLTOKitDeviceErrorNotificationErrorCode";
inline const QString kQVTLTOKitDeviceErrorNotificationErrorDomain =
    "QVTLTOKitDeviceErrorNotificationErrorDomain";
inline const QString kQVTLTOKitDeviceErrorNotificationErrorInfo =
    "QVTLTOKitDeviceErrorNotificationErrorInfo";
inline const QString kQVTLTOKitDeviceErrorNotificationErrorKey =
    "QVTLTOKitDeviceErrorNotificationErrorKey";
inline const QString kQVTLTODeviceErrorDescriptionKey = "description";

/// Post it to have the drive manager ask the LTFS tools for their device list.
inline const QString kQVLNotificationLTFSRequestDeviceList = "QVLNotificationLTFSRequestDeviceList";

/// Posted on the main thread when a running LTFS tool prints a known error. It carries the Error
/// and, unless the tool runs for no drive, the QVTLTODrivePtr.
inline const QString kQVLNotificationLTFSCommandError = "QVLNotificationLTFSCommandError";
inline const QString kQVLNotificationLTFSCommandErrorKey = "error";
inline const QString kQVLNotificationLTFSCommandDriveKey = "drive";

} // namespace orvane
