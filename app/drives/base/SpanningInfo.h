#pragma once

#include "tapekit/base/LTFSArguments.h"
#include "tapekit/base/QVTLTODrivePtr.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace orvane {

class QVLFolder;
class QVTLTODriveManager;

/// The request for the next tape of a spanning archive. The transfers list makes one when an
/// archive has filled its tape; the transfers view, the next-tape window and its library view keep
/// copies of it, all on the main thread.
struct SpanningInfo {
    /// Keeps the transfer's size from tape to tape.
    std::shared_ptr<QVLFolder> sourceFolder;
    /// The drive whose tape is full, and which takes the next one.
    QVTLTODrivePtr drive;
    bool isDriveInTapeLibrary = false;
    /// The application's one drive manager, which the main view model owns for the whole run; it
    /// outlives every window, and so every request.
    std::reference_wrapper<QVTLTODriveManager> driveManager;
    // What the mount of the next tape is given.
    QString volumeIconPath;
    int syncTime = kQVTLTOLTFSDefaultSyncTime;

    /// The mount's entries, under their argument keys, which a command for the drive carries.
    QVariantMap arguments() const
    {
        return {{kQVTLTOLTFSArgumentVolumeIconPathKey, volumeIconPath},
                {kQVTLTOLTFSArgumentSyncTimeKey, syncTime}};
    }
};

} // namespace orvane
