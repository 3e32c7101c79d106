#pragma once

#include "tapekit/scsi/DeviceReport.h"
#include "tapekit/scsi/SCSILibOperation.h"

namespace orvane {

enum class SCSIFetchType {
    Initial = 0, ///< The drive's serial number.
    CartridgeMemory = 1,
    VolumeAttributes = 2,
    TestUnitReady = 3,
    DrivePoll = 4,
    RobotPoll = 5,
};

/// Gathers what a device says of itself and its cartridge, in one try. A command that the device
/// refuses shows in the entries; the fetch itself fails when the device cannot be opened.
class SCSILibFetchDeviceInfoOperation final : public SCSILibOperation {
public:
    SCSILibFetchDeviceInfoOperation(SCSIHandle handle, SCSIFetchType type,
                                    Completion<DeviceReport> receivedDeviceInformation);

    /// Entries that the result starts with. Call it before the operation is queued.
    void updateWithAdditionalInfo(const DeviceReport& info) { m_info = info; }

    void main() override;

    static DeviceReport dictionaryWithVolumeAttributesFromDictionary(const QVariantMap& page);
    static DeviceReport dictionaryWithVHFAttributesFromDictionary(const QVariantMap& page);

    /// Always fails: no supported drive has the log page.
    static Result<DeviceReport> deckAttributeInfo();

private:
    Result<DeviceReport> performFetch(ScsiTransport& device) const;
    Result<DeviceReport> initialDeviceInfo(ScsiTransport& device) const;

    SCSIFetchType m_type;
    Completion<DeviceReport> m_receivedDeviceInformation;
    DeviceReport m_info;
};

/// Writes a number to the system log in base 2; zero gives an empty line.
void printIntInBinary(std::uint32_t number);

} // namespace orvane
