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

} // namespace orvane
