#include "tapekit/checks/HardwareInfo.h"

#include "tapekit/drives/QVTLTODrive.h"

namespace orvane {
namespace {

std::optional<QString> unlessEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

HardwareInfo HardwareInfo::ofDrive(const QVTLTODrive& drive)
{
    return {.hardwareVendor = hardwareVendorFromRawValue(drive.vendorName()),
            .productName = unlessEmpty(drive.productName()),
            .scsiVendor = vendorFromRawValue(drive.scsiVendorName()),
            .ltoGeneration = drive.generation(),
            .driveHeight = drive.driveHeight(),
            .productRevision = unlessEmpty(drive.productRevision())};
}

bool HardwareInfo::isActionableThunderboltVendor() const
{
    return thunderboltVendor == ThunderboltVendor::tarnby
           || thunderboltVendor == ThunderboltVendor::fenmark;
}

QString HardwareInfo::hardwareInfoString() const
{
    if (hardwareVendor == HardwareVendor::tarnby)
        return productName.value_or(nameOf(HardwareVendor::tarnby));
    if (hardwareVendor == HardwareVendor::fenmark)
        return prettyVendorName(thunderboltVendor.value_or(ThunderboltVendor::fenmark));
    return scsiVendor ? nameOf(*scsiVendor) : QString();
}

} // namespace orvane
