#pragma once

#include "tapekit/ltfs/QVTLTOLTFS.h"

namespace orvane {

inline constexpr std::chrono::seconds kLTFSRequestRetryInterval{3};
inline constexpr int kLTFSRequestMaxAmountOfRetries = 10;

// The entries of a listed device that we read.
inline const QString kLTFSDeviceNameKey = "Device Name";
inline const QString kLTFSDeviceSerialNumberKey = "Serial Number";

/// Asks ltfs for its device list, again and again until it lists a device. The drive manager owns
/// it, and it lives on the main thread.
class QVTLTFSRequest {
public:
    using DevicesBlock = std::function<void(const QList<QVariantMap>& devices)>;

    /// While a run is pending this only gives that request more time; the new blocks are dropped.
    /// `failure` is called when even the last run has not ended in time.
    void sendDeviceListRequestWithCompletion(DevicesBlock completion, Work failure = {});

    /// Has `reservation` kept until the present run is over.
    void keepDuringRun(std::shared_ptr<const void> reservation);

    /// Forgets the request. No block is called.
    void cancel();

    bool isRunPending() const { return m_run != nullptr; }

private:
    void requestLTFSDeviceList();
    void fetchLTFSDeviceInformation();
    void runEnded();
    void dropRun();

    int m_counter = 0;
    DevicesBlock m_completion;
    Work m_failure;
    QList<QVariantMap> m_devices;
    std::shared_ptr<QVTLTOLTFS> m_run;
    std::shared_ptr<const void> m_reservation;
    DelayedWork m_query;
};

} // namespace orvane
