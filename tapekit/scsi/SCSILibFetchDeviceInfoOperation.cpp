#include "tapekit/scsi/SCSILibFetchDeviceInfoOperation.h"

#include "platform/Log.h"
#include "tapekit/scsi/BigEndian.h"
#include "tapekit/scsi/DriveCommands.h"
#include "tapekit/scsi/LogSenseCommand.h"
#include "tapekit/scsi/PollReport.h"
#include "tapekit/scsi/ReadAttributeCommand.h"

namespace orvane {
namespace {

constexpr int kVeryHighFrequencyParameter = 0;
constexpr int kWriteProtectParameter = 0x80;

QVariantMap logPage(ScsiTransport& device, int page)
{
    return SCSILibSendReadLogSenseCommand(device, page).value_or(QVariantMap());
}

SCSIDeviceInfo periodicDeviceInfo(ScsiTransport& device)
{
    const auto attributes = SCSILibSendReadAttributesCommand(device);
    if (!attributes)
        return {{kSCSIDeviceInfoKeySenseError, attributes.error().description}};
    return *attributes;
}

SCSIDeviceInfo volumeAttributeInfo(ScsiTransport& device)
{
    return SCSILibFetchDeviceInfoOperation::dictionaryWithVolumeAttributesFromDictionary(
        logPage(device, kLogPageVolumeStatistics));
}

SCSIDeviceInfo volumeVHFInfo(ScsiTransport& device)
{
    return SCSILibFetchDeviceInfoOperation::dictionaryWithVHFAttributesFromDictionary(
        logPage(device, kLogPageDeviceStatus));
}

} // namespace

SCSILibFetchDeviceInfoOperation::SCSILibFetchDeviceInfoOperation(
    SCSIHandle handle, SCSIFetchType type, Completion<SCSIDeviceInfo> receivedDeviceInformation)
    : SCSILibOperation(handle)
    , m_type(type)
    , m_receivedDeviceInformation(std::move(receivedDeviceInformation))
{}

void SCSILibFetchDeviceInfoOperation::main()
{
    m_receivedDeviceInformation(tryOnce([this] {
        return interface().performBlock(
            [this](ScsiTransport& device) { return performFetch(device); });
    }));
}

Result<SCSIDeviceInfo> SCSILibFetchDeviceInfoOperation::performFetch(ScsiTransport& device) const
{
    SCSIDeviceInfo info = m_info;
    switch (m_type) {
    case SCSIFetchType::Initial: return initialDeviceInfo(device);
    case SCSIFetchType::CartridgeMemory:
        info.insert(periodicDeviceInfo(device));
        info.insert(volumeVHFInfo(device));
        break;
    case SCSIFetchType::VolumeAttributes: info.insert(volumeAttributeInfo(device)); break;
    case SCSIFetchType::TestUnitReady: info.insert(SCSILibSendTestUnitReadyCommand(device)); break;
    case SCSIFetchType::DrivePoll:
        info.insert(SCSILibSendTestUnitReadyCommand(device));
        if (isBecomingReady(info))
            break;
        info.insert(volumeAttributeInfo(device));
        info.insert(periodicDeviceInfo(device));
        info.insert(volumeVHFInfo(device));
        break;
    case SCSIFetchType::RobotPoll:
        info.insert(volumeAttributeInfo(device));
        info.insert(SCSILibSendTestUnitReadyCommand(device));
        break;
    }
    return info;
}

Result<SCSIDeviceInfo>
SCSILibFetchDeviceInfoOperation::initialDeviceInfo(ScsiTransport& device) const
{
    const auto page = SCSILibSendReadLogSenseCommand(device, kLogPageDeviceStatistics);
    if (!page) {
        return failure(
            errorWithCode(SCSIErrorCode::LogPageNotFound,
                          QString("Log Sense page (%1) Not Found").arg(kLogPageDeviceStatistics)));
    }
    const QVariant serial = page->value(numberKey(kLogParameterDriveSerialNumber));
    if (!serial.isValid())
        return failure(errorWithCode(SCSIErrorCode::SerialNumberNotFound,
                                     "Tape Device Serial Number Not Found"));

    SCSIDeviceInfo info = m_info;
    info[kSCSIDeviceInfoKeyHandle] = handle();
    info[kSCSIDeviceInfoKeySerialNumber] = serial.toString().trimmed();
    return info;
}

SCSIDeviceInfo SCSILibFetchDeviceInfoOperation::dictionaryWithVolumeAttributesFromDictionary(
    const QVariantMap& page)
{
    const std::pair<int, QString> texts[] = {{0x40, kSCSIVolumeInfoKeySerialNumber},
                                             {0x43, kSCSIVolumeInfoKeyManufacturer},
                                             {0x45, kSCSIVolumeInfoKeyPersonality}};
    SCSIDeviceInfo info;
    for (const auto& [parameter, key] : texts) {
        if (const QVariant text = page.value(numberKey(parameter)); text.isValid())
            info[key] = text.toString().trimmed();
    }
    if (const QVariant protection = page.value(numberKey(kWriteProtectParameter));
        protection.isValid())
        info[kSCSIVolumeInfoWriteProtect] = protection;
    return info;
}

SCSIDeviceInfo
SCSILibFetchDeviceInfoOperation::dictionaryWithVHFAttributesFromDictionary(const QVariantMap& page)
{
    const QByteArray data = page.value(numberKey(kVeryHighFrequencyParameter)).toByteArray();
    if (data.isEmpty())
        return {};
    const bool isAccessible = bitAt(data, 1, 0);
    const bool isThreaded = bitAt(data, 1, 1);
    const bool isSeated = bitAt(data, 1, 2);
    return {{kSCSIDeviceInfoKeyCompressionEnabled, bitAt(data, 0, 4)},
            {kSCSIDeviceInfoKeyTapeLoaded, isAccessible && isThreaded && isSeated},
            {kSCSIDeviceInfoKeyTapeSeated, isSeated},
            {kSCSIDeviceInfoKeyTapeThreaded, isThreaded},
            {kSCSIDeviceInfoKeyTapePresent, bitAt(data, 1, 4)}};
}

Result<SCSIDeviceInfo> SCSILibFetchDeviceInfoOperation::deckAttributeInfo()
{
    return failure(errorWithCode(SCSIErrorCode::NoDeckAttributes,
                                 "Can't fetch deck attributes for non-LTO9 machines"));
}

void printIntInBinary(std::uint32_t number)
{
    systemLog(number == 0 ? QString() : QString::number(number, 2));
}

} // namespace orvane
