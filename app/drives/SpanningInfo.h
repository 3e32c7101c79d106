#pragma once

#include <QMetaType>
#include <QString>

// The request for the next tape is a QVariantMap with these keys, and with the mount arguments
// kQVTLTOLTFSArgumentVolumeIconPathKey and kQVTLTOLTFSArgumentSyncTimeKey.

namespace orvane {

class QVTLTODriveManager;

/// A std::shared_ptr<QVLFolder>, which keeps the transfer's size from tape to tape.
inline const QString kSpanningSourceFolderKey = QStringLiteral("sourceFolder");
/// A QVTLTODrivePtr.
inline const QString kSpanningDriveKey = QStringLiteral("drive");
inline const QString kSpanningIsDriveInTapeLibraryKey = QStringLiteral("isDriveInTapeLibrary");
/// A QVTLTODriveManager*.
inline const QString kSpanningDriveManagerKey = QStringLiteral("driveManager");

} // namespace orvane

Q_DECLARE_OPAQUE_POINTER(orvane::QVTLTODriveManager*)
