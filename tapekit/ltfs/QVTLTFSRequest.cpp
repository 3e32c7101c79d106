#include "tapekit/ltfs/QVTLTFSRequest.h"

#include "platform/Log.h"
#include "tapekit/ltfs/StringAdditions.h"

namespace orvane {

void QVTLTFSRequest::sendDeviceListRequestWithCompletion(DevicesBlock completion, Work failure)
{
    m_counter = 0;
    if (isRunPending())
        return;
    m_completion = std::move(completion);
    m_failure = std::move(failure);
    requestLTFSDeviceList();
}

void QVTLTFSRequest::keepDuringRun(std::shared_ptr<const void> reservation)
{
    if (isRunPending())
        m_reservation = std::move(reservation);
}

void QVTLTFSRequest::cancel()
{
    m_query.cancel();
    dropRun();
}

void QVTLTFSRequest::requestLTFSDeviceList()
{
    const auto collect = [this](const QVTLTOCommandOutputLine& line) {
        if (deviceListStringFromLine(line).isEmpty())
            return;
        const QVariantMap device =
            dictionaryContainingLTFSDeviceInformation(line.humanReadableDescription);
        if (!device.isEmpty())
            m_devices.append(device);
    };

    m_devices.clear();
    m_query = runOnMainAfter(kLTFSRequestRetryInterval, [this] { fetchLTFSDeviceInformation(); });
    m_run = std::make_shared<QVTLTOLTFS>(
        LTFSCommandLine{.command = QVTLTODriveCommand::RequestDeviceList});
    // The exit status says nothing: it is 1 after a good list too.
    m_run->launchWithOutput(collect, [this](bool) { runEnded(); });
}

void QVTLTFSRequest::fetchLTFSDeviceInformation()
{
    const bool wasPending = isRunPending();
    dropRun();

    if (++m_counter <= kLTFSRequestMaxAmountOfRetries)
        requestLTFSDeviceList();
    else if (!wasPending)
        sendLogMessage("Failed to find LTFS device_list after 10 tries");
    else if (const Work failure = m_failure)
        failure();
}

void QVTLTFSRequest::runEnded()
{
    dropRun();
    if (m_devices.isEmpty())
        return;
    m_query.cancel();
    if (const DevicesBlock completion = m_completion)
        completion(std::exchange(m_devices, {}));
}

void QVTLTFSRequest::dropRun()
{
    if (const auto run = std::exchange(m_run, nullptr))
        run->abort();
    m_reservation.reset();
}

} // namespace orvane
