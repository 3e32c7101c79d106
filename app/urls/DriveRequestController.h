#pragma once

#include "app/urls/URLComponents.h"
#include "platform/Error.h"
#include "tapekit/base/QVTLTODriveState.h"

namespace orvane {

class QVTLTODriveManager;

/// What the tape list needs to know of a drive, as it was at one moment.
struct DriveSnapshotting {
    QString name;
    QString deviceSerialNumber;
    std::string mountPath;
    QVTLTODriveState state = QVTLTODriveState::Undetermined;
    quint64 fileSystemSize = 0;
    quint64 freeSizeInBytes = 0;

    bool isMounted() const { return traitsOfDriveState(state).mounted; }
};

/// What the tape list shows of each drive that the manager has now.
std::vector<DriveSnapshotting> snapshotDrives(const QVTLTODriveManager& manager);

/// Serves gettapes: lists the mounted tapes as JSON, in the console and perhaps in a file. The
/// application delegate owns it, on the main thread.
class DriveRequestController {
public:
    enum class DriveRequestError { writeFailed, relativePath };
    using GetDrives = std::function<std::vector<DriveSnapshotting>()>;

    explicit DriveRequestController(GetDrives getDrives);

    /// Any web page can offer a link, so the only file that this replaces is an empty one or an
    /// earlier list.
    Result<void> handle(const URLComponents& components) const;

private:
    const GetDrives m_getDrives;
};

} // namespace orvane
