#include "app/urls/DriveRequestController.h"

#include "VDQNetworking/JSONBody.h"
#include "app/urls/URLScheme.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "tapekit/drives/QVTLTODriveManager.h"

#include <QJsonDocument>

namespace orvane {

namespace {

constexpr off_t kLargestTapeList = 1 << 20;
constexpr mode_t kNewFileMode = 0644;

/// Written by hand, since QJsonDocument rounds numbers above 2^63.
QByteArray tapeEntry(const DriveSnapshotting& drive)
{
    const QByteArrayList members{
        R"("name": )" + encodeJSONBody(drive.name),
        R"("serial": )" + encodeJSONBody(drive.deviceSerialNumber),
        R"("mountPath": )" + encodeJSONBody(toQString(drive.mountPath)),
        R"("status": )" + encodeJSONBody(stringForDriveState(drive.state)),
        R"("totalCapacityBytes": )" + QByteArray::number(drive.fileSystemSize),
        R"("freeBytes": )" + QByteArray::number(drive.freeSizeInBytes),
    };
    return "  {\n    " + members.join(",\n    ") + "\n  }";
}

QByteArray tapeList(const std::vector<DriveSnapshotting>& drives)
{
    QByteArrayList entries;
    for (const DriveSnapshotting& drive : drives) {
        if (drive.isMounted())
            entries << tapeEntry(drive);
    }
    return entries.isEmpty() ? QByteArray("[]") : QByteArray("[\n" + entries.join(",\n") + "\n]");
}

bool isReplaceable(const std::string& path, const struct stat& status)
{
    if (!S_ISREG(status.st_mode) || status.st_size > kLargestTapeList)
        return false;
    return status.st_size == 0
           || QJsonDocument::fromJson(QByteArray::fromStdString(readFile(path).value_or("")))
                  .isArray();
}

Result<void> writeFile(const QByteArray& json, const std::string& path)
{
    if (path.find('\0') != std::string::npos)
        return posixFailure(EINVAL, path);

    const auto existing = linkStatus(path);
    if (!existing && !existing.error().isPosix(ENOENT))
        return failure(existing.error());
    if (existing && !isReplaceable(path, *existing))
        return failure({.domain = kPosixErrorDomain,
                        .code = EEXIST,
                        .description = "Something that is not a tape list is already there"});
    return writeFileAtomically(path, json.toStdString(),
                               existing ? existing->st_mode & ACCESSPERMS : kNewFileMode);
}

} // namespace

std::vector<DriveSnapshotting> snapshotDrives(const QVTLTODriveManager& manager)
{
    std::vector<DriveSnapshotting> snapshots;
    for (const QVTLTODrivePtr& drive : manager.drives()) {
        const auto locked = drive->lock();
        snapshots.push_back({drive->name(), drive->deviceSerialNumber(), drive->mountPath(),
                             drive->state(), drive->fileSystemSize(), drive->freeSizeInBytes()});
    }
    return snapshots;
}

DriveRequestController::DriveRequestController(GetDrives getDrives)
    : m_getDrives(std::move(getDrives))
{}

Result<void> DriveRequestController::handle(const URLComponents& components) const
{
    const QByteArray given = unquoted(decodedOrAsGiven(components.value("path").value_or("")));
    if (given.isEmpty() && components.item("path")) {
        logURLSchemeMessage("error: gettapes path parameter is empty");
        return {};
    }
    if (!given.isEmpty() && !isFullDiskPath(given)) {
        return failure({.domain = "DriveRequestError",
                        .code = int(DriveRequestError::relativePath),
                        .description = relativePathReason("path", given)});
    }
    const std::string path = expandingHome(given).toStdString();

    const QByteArray json = tapeList(m_getDrives());
    logURLSchemeMessage(QString::fromUtf8(json));
    if (path.empty())
        return {};

    if (const auto written = writeFile(json, path); !written) {
        return failure({.domain = "DriveRequestError",
                        .code = int(DriveRequestError::writeFailed),
                        .description = QString("write failed at %1: %2")
                                           .arg(toQString(path), written.error().description)});
    }
    logURLSchemeMessage("Wrote tapes JSON to " + toQString(path));
    return {};
}

} // namespace orvane
