#include "tapekit/scsi/SCSILibInterface.h"

#include "tapekit/scsi/SCSIErrors.h"

#include <QHash>
#include <QObject>

#include <cerrno>
#include <mutex>

namespace orvane {
namespace {

std::mutex handlesMutex;
QHash<SCSIHandle, QString> nodesByHandle;
SCSIHandle lastHandle = 0;

QString nodeOf(SCSIHandle handle)
{
    const std::lock_guard lock(handlesMutex);
    return nodesByHandle.value(handle);
}

} // namespace

SCSIHandle createSCSIHandle(const QString& node)
{
    const std::lock_guard lock(handlesMutex);
    nodesByHandle.insert(++lastHandle, node);
    return lastHandle;
}

void releaseSCSIHandle(SCSIHandle handle)
{
    const std::lock_guard lock(handlesMutex);
    nodesByHandle.remove(handle);
}

Result<std::unique_ptr<ScsiTransport>> SCSILibInterface::open() const
{
    const QString node = nodeOf(m_handle);
    if (node.isEmpty())
        return failure(errorWithName(QObject::tr("The device is not connected"), -ENODEV));
    return ScsiTransport::open(node).map_error(
        [](const Error& error) { return errorFromTransport("ObtainExclusiveAccess", error); });
}

} // namespace orvane
