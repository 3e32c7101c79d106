#pragma once

#include <QString>
#include <QVariant>

#include <limits>

namespace orvane {

// The arguments of a mount. The first key is also the name of a setting; its words replace all
// other options.
inline const QString kQVTLTOLTFSOverrideMountCommandArguments = "OverrideMountCommandArguments";
inline const QString kQVTLTOLTFSArgumentVolumeIconPathKey = "QVTLTOLTFSVolumeIconPathKey";
inline const QString kQVTLTOLTFSArgumentEnableEjectKey = "QVTLTOLTFSArgumentEnableEjectKey";
inline const QString kQVTLTOLTFSArgumentSyncTypeKey = "QVTLTOLTFSSyncTypeKey";
inline const QString kQVTLTOLTFSArgumentSyncTimeKey = "QVTLTOLTFSSyncTimeKey";
inline const QString kQVTLTOLTFSArgumentVolumeNameKey = "kQVTLTOLTFSArgumentVolumeNameKey";
inline const QString kQVTLTOLTFSArgumentDaemonTimeoutKey = "kQVTLTOLTFSArgumentDaemonTimeoutKey";

// The arguments of a format.
inline const QString kQVTLTOLTFSFormatTypeKey = "QVTLTOLTFSFormatTypeKey";
inline const QString kQVTLTOLTFSUseCompressionKey = "QVTLTOLTFSUseCompressionKey";
inline const QString kQVTLTOLTFSArgumentTapeBarcodeKey = "QVTLTOLTFSArgumentTapeBarcodeKey";
inline const QString kQVTLTOLTFSArgumentTapeNameKey = "QVTLTOLTFSTapeNameKey";

/// The application's key for the number of a drive command; no tool reads it.
inline const QString kQVTLTOLTFSCommandTypeKey = "QVTLTOLTFSCommandTypeKey";
/// A setting: when it is on, the application passes no daemon time-out.
inline const QString kQVTLTOLTFSOverrideMountCommandDaemonTimeout =
    "OverrideMountCommandDaemonTimeout";

inline const QString kQVTLTOLTFSCommandOptionPrefix = "-o";
inline constexpr int kQVTLTOLTFSDefaultSyncTime = 5; // minutes
inline constexpr qint64 kQVTLTOLTFSMaximumSyncTime = std::numeric_limits<qint64>::max() / 60;
inline constexpr int kQVTLTOLTFSDaemonTimeoutTime = 600; // seconds
inline constexpr int kQVTLTOLTFSArgumentTapeBarcodeLength = 6;
inline const QString kQVTLTOLTFSArgumentIllegalCharacters = "*@?<>:|/\\\",";

/// The format type that keeps small metadata files in the index partition.
inline constexpr int kQVTLTOLTFSFormatTypeWithMetadataRule = 2;

inline const QString kQVTLTOLTFSLTOTapeIconPath = "volicon=/usr/share/orvane/LTOTapeIcon.svg";
inline const QString kQVTLTOLTFSLTOClarivoTapeIconPath =
    "volicon=/usr/share/orvane/LTOTape-Clarivo.svg";

/// When a mounted volume writes its index. The arguments carry it as an int.
enum class LTFSSyncType { OnClose = 1, Periodic = 2, OnUnmount = 3 };

bool isValidSyncType(const QVariant& syncType);

/// The mount option for a sync type. What is not valid becomes periodic, and the default time.
QString stringForSyncType(const QVariant& syncType, const QVariant& syncTime);

/// Whether the format tool can be given this name.
bool isLegalTapeName(const QString& name);

} // namespace orvane
