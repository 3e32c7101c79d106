#pragma once

#include "tapekit/scsi/SCSIDeviceInfo.h"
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
                                    Completion<SCSIDeviceInfo> receivedDeviceInformation);

    /// Entries that the result starts with. Call it before the operation is queued.
    void updateWithAdditionalInfo(const SCSIDeviceInfo& info) { m_info = info; }

    void main() override;

    static SCSIDeviceInfo dictionaryWithVolumeAttributesFromDictionary(const QVariantMap& page);
    static SCSIDeviceInfo dictionaryWithVHFAttributesFromDictionary(const QVariantMap& page);

    /// Always fails: no supported drive has the log page.
    static Result<SCSIDeviceInfo> deckAttributeInfo();

private:
    Result<SCSIDeviceInfo> performFetch(ScsiTransport& device) const;
    Result<SCSIDeviceInfo> initialDeviceInfo(ScsiTransport& device) const;

    SCSIFetchType m_type;
    Completion<SCSIDeviceInfo> m_receivedDeviceInformation;
    SCSIDeviceInfo m_info;
};

/// Writes a number to the system log in base 2; zero gives an empty line.
void printIntInBinary(std::uint32_t number);

} // namespace orvane
