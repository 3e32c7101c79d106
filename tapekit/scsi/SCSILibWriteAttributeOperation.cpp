#include "tapekit/scsi/SCSILibWriteAttributeOperation.h"

#include "tapekit/scsi/MAMAttributes.h"
#include "tapekit/scsi/SCSIDeviceInfo.h"
#include "tapekit/scsi/SCSILibClarivoCalibration.h"
#include "tapekit/scsi/WriteAttributeCommands.h"

#include <algorithm>

namespace orvane {
namespace {

struct WriteType {
    MAMAttributeType type;
    const char* name;
    std::optional<int> identifier;
};

/// The first also stands for any type that is not listed.
constexpr WriteType kWriteTypes[] = {
    {MAMAttributeType::TapeName, "MAM Tape Name (Medium Text Label)", kMAMUserMediumTextLabel},
    {MAMAttributeType::MediaPool, "MAM Media Pool", std::nullopt},
    {MAMAttributeType::ArchiveDate, "MAM Archive Date", std::nullopt},
    {MAMAttributeType::VendorName, "MAM Vendor Name", kMAMApplicationVendor},
    {MAMAttributeType::ApplicationName, "MAM Application Name", kMAMApplicationName},
    {MAMAttributeType::ClarivoCalibration, "MAM Clarivo Calibration", std::nullopt},
};

const WriteType& writeType(MAMAttributeType type)
{
    const auto row = std::ranges::find(kWriteTypes, type, &WriteType::type);
    return row == std::end(kWriteTypes) ? kWriteTypes[0] : *row;
}

} // namespace

SCSILibWriteAttributeOperation::SCSILibWriteAttributeOperation(SCSIHandle handle,
                                                               MAMAttributeType type, QString value,
                                                               Completion<> completion)
    : SCSILibOperation(handle)
    , m_type(type)
    , m_value(std::move(value))
    , m_completion(std::move(completion))
{}

std::optional<int> SCSILibWriteAttributeOperation::opCodeForMAMAttributeType(MAMAttributeType type)
{
    return writeType(type).identifier;
}

QString SCSILibWriteAttributeOperation::nameForMAMAttributeType(MAMAttributeType type)
{
    return writeType(type).name;
}

void SCSILibWriteAttributeOperation::main()
{
    m_completion(tryOnce([this] {
        return m_type == MAMAttributeType::ClarivoCalibration ? writeCalibration() : writeText();
    }));
}

Result<void> SCSILibWriteAttributeOperation::writeText() const
{
    const auto identifier = opCodeForMAMAttributeType(m_type);
    if (!identifier) {
        return failure(errorWithCode(SCSIErrorCode::NoAttributeIdentifier,
                                     QObject::tr("%1 has no attribute to be written to")
                                         .arg(nameForMAMAttributeType(m_type))));
    }
    return attemptMAMWriteRepeatedly([&](ScsiTransport& device) {
        return SCSILibSendWriteAttributeCommand(device, *identifier, m_value);
    });
}

Result<void> SCSILibWriteAttributeOperation::writeCalibration() const
{
    if (m_value.isEmpty())
        return {};
    SCSILibClarivoCalibration calibration;
    const auto blocks = calibration.readFromJSONWithSerialNumber(m_value).and_then(
        [&] { return calibration.dictionaryByPackingCalibrationDataToBinaryBlocks(); });
    if (!blocks)
        return failure(blocks.error());

    return attemptMAMWriteRepeatedly([&](ScsiTransport& device) -> Result<void> {
        for (const auto& [identifier, block] : *blocks) {
            if (auto written = SCSILibSendWriteAttributeCommandClarivo(device, identifier, block);
                !written)
                return written;
        }
        return {};
    });
}

Result<void> SCSILibWriteAttributeOperation::attemptMAMWriteRepeatedly(const Write& write) const
{
    return tryRepeatedly(kSCSIDeviceMAMWriteInterval,
                         [&] { return interface().performBlock(write); });
}

} // namespace orvane
