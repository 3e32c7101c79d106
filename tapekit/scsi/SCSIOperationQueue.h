#pragma once

#include "platform/SerialQueue.h"
#include "tapekit/scsi/SCSILibInterface.h"

#include <QString>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace orvane {

class SCSILibOperation;

/// Keeps a device from being polled while any copy of it lives. It may outlive the controller, and
/// may be dropped on any thread.
using SCSIDeviceHold = std::shared_ptr<const QString>;

/// Runs SCSI operations one at a time on a thread of its own, and keeps polls away from devices
/// that another program needs. The device controller owns it; any thread may call it.
class SCSIOperationQueue {
public:
    SCSIOperationQueue();
    ~SCSIOperationQueue();

    void add(const QString& scsiUID, std::unique_ptr<SCSILibOperation> operation);
    /// Nobody waits for a poll, so it is dropped if the device is held before it starts.
    void addPoll(const QString& scsiUID, std::unique_ptr<SCSILibOperation> operation);

    /// Whether the device has an operation waiting or running.
    bool contains(SCSIHandle handle) const;
    void cancel(SCSIHandle handle);

    /// Calls back when the operations that the device has now are over. An empty identifier holds
    /// every device, and waits for polls only.
    void hold(const QString& scsiUID, std::function<void(SCSIDeviceHold)> onFree);

    /// Cancels every operation, also those added later, and waits for them to complete.
    void stop();

private:
    struct Entry;

    void append(Entry entry);
    bool isHeld(const QString& scsiUID) const;
    void runFirst();

    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;
    std::vector<std::weak_ptr<const QString>> m_holds;
    bool m_isStopped = false;
    SerialQueue m_worker{"SCSI operations"};
};

} // namespace orvane
