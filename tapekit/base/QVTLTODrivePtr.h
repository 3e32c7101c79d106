#pragma once

#include <QMetaType>

#include <memory>

namespace orvane {

class QVTLTODrive;

/// How a drive is held: by the manager, and by whoever works with it for a while. Declared apart,
/// so that a folder below the drives can pass one on without knowing the drive.
using QVTLTODrivePtr = std::shared_ptr<QVTLTODrive>;

} // namespace orvane

Q_DECLARE_METATYPE(orvane::QVTLTODrivePtr)
