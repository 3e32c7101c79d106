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

/// The attributes of the cartridge's memory, or the sense text of a refusal.
DeviceReport periodicDeviceInfo(ScsiTransport& device)
{
    const auto attributes = SCSILibSendReadAttributesCommand(device);
    if (!attributes)
        return {.senseError = attributes.error().description};
    DeviceReport info;
    for (const auto& [key, value] : attributes->asKeyValueRange()) {
        bool isIdentifier = false;
        const int identifier = key.toInt(&isIdentifier);
        if (key == kSCSIDeviceInfoKeySenseError)
            info.senseError = value.toString();
        else if (!isIdentifier)
            continue;
        else if (value.typeId() == QMetaType::QByteArray)
            info.attributes[identifier] = value.toByteArray();
        else
            info.attributes[identifier] = value.toString();
    }
    return info;
}

DeviceReport volumeAttributeInfo(ScsiTransport& device)
{
    return SCSILibFetchDeviceInfoOperation::dictionaryWithVolumeAttributesFromDictionary(
        logPage(device, kLogPageVolumeStatistics));
}

DeviceReport volumeVHFInfo(ScsiTransport& device)
{
    return SCSILibFetchDeviceInfoOperation::dictionaryWithVHFAttributesFromDictionary(
        logPage(device, kLogPageDeviceStatus));
}

} // namespace

SCSILibFetchDeviceInfoOperation::SCSILibFetchDeviceInfoOperation(
    SCSIHandle handle, SCSIFetchType type, Completion<DeviceReport> receivedDeviceInformation)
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

Result<DeviceReport> SCSILibFetchDeviceInfoOperation::performFetch(ScsiTransport& device) const
{
    DeviceReport info = m_info;
    switch (m_type) {
    case SCSIFetchType::Initial: return initialDeviceInfo(device);
    case SCSIFetchType::CartridgeMemory:
        info.update(periodicDeviceInfo(device));
        info.update(volumeVHFInfo(device));
        break;
    case SCSIFetchType::VolumeAttributes: info.update(volumeAttributeInfo(device)); break;
    case SCSIFetchType::TestUnitReady: info.update(SCSILibSendTestUnitReadyCommand(device)); break;
    case SCSIFetchType::DrivePoll:
        info.update(SCSILibSendTestUnitReadyCommand(device));
        if (isBecomingReady(info))
            break;
        info.update(volumeAttributeInfo(device));
        info.update(periodicDeviceInfo(device));
        info.update(volumeVHFInfo(device));
        break;
    case SCSIFetchType::RobotPoll:
        info.update(volumeAttributeInfo(device));
        info.update(SCSILibSendTestUnitReadyCommand(device));
        break;
    }
    return info;
}

Result<DeviceReport> SCSILibFetchDeviceInfoOperation::initialDeviceInfo(ScsiTransport& device) const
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

    DeviceReport info = m_info;
    info.handle = handle();
    info.serialNumber = serial.toString().trimmed();
    return info;
}

DeviceReport SCSILibFetchDeviceInfoOperation::dictionaryWithVolumeAttributesFromDictionary(
    const QVariantMap& page)
{
    const std::pair<int, std::optional<QString> DeviceReport::*> texts[] = {
        {0x40, &DeviceReport::volumeSerialNumber},
        {0x43, &DeviceReport::volumeManufacturer},
        {0x45, &DeviceReport::volumePersonality}};
    DeviceReport info;
    for (const auto& [parameter, field] : texts) {
        if (const QVariant text = page.value(numberKey(parameter)); text.isValid())
            info.*field = text.toString().trimmed();
    }
    if (const QVariant protection = page.value(numberKey(kWriteProtectParameter));
        protection.isValid()) {
        info.writeProtect = protection.typeId() == QMetaType::QByteArray
                                ? WriteProtectValue(protection.toByteArray())
                                : WriteProtectValue(protection.toString());
    }
    return info;
}

DeviceReport
SCSILibFetchDeviceInfoOperation::dictionaryWithVHFAttributesFromDictionary(const QVariantMap& page)
{
    const QByteArray data = page.value(numberKey(kVeryHighFrequencyParameter)).toByteArray();
    if (data.isEmpty())
        return {};
    const bool isAccessible = bitAt(data, 1, 0);
    const bool isThreaded = bitAt(data, 1, 1);
    const bool isSeated = bitAt(data, 1, 2);
    return {.tapeLoaded = isAccessible && isThreaded && isSeated,
            .tapeSeated = isSeated,
            .tapeThreaded = isThreaded,
            .tapePresent = bitAt(data, 1, 4),
            .compressionEnabled = bitAt(data, 0, 4)};
}

Result<DeviceReport> SCSILibFetchDeviceInfoOperation::deckAttributeInfo()
{
    return failure(errorWithCode(SCSIErrorCode::NoDeckAttributes,
                                 "Can't fetch deck attributes for non-LTO9 machines"));
}

void printIntInBinary(std::uint32_t number)
{
    systemLog(number == 0 ? QString() : QString::number(number, 2));
}

} // namespace orvane
