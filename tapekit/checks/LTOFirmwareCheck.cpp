#include "tapekit/checks/LTOFirmwareCheck.h"

#include "tapekit/checks/AdviceTexts.h"

namespace orvane {
namespace {

const QString kFirmwareUpdateInfoPath = "/orvane/firmware";

std::optional<QString> latestFirmware(const FirmwareVersions& manifest, const HardwareInfo& drive)
{
    const auto vendor = std::ranges::find(manifest.drive_vendors, nameOf(*drive.scsiVendor),
                                          &DriveVendor::vendor_name);
    if (vendor == manifest.drive_vendors.end())
        return std::nullopt;
    for (const DriveVariationItem& kind : vendor->drive_variations) {
        if (kind.drive_generation == drive.ltoGeneration && kind.drive_height == drive.driveHeight)
            return kind.latest_firmware_version;
    }
    return std::nullopt;
}

} // namespace

LTOFirmwareCheck::LTOFirmwareCheck(std::function<void(const QUrl&)> openURL)
    : m_openURL(std::move(openURL))
{
    m_firmwareVersionManager.load();
}

std::optional<DownloadInfo> LTOFirmwareCheck::firmwareUpdate(const HardwareInfo& drive) const
{
    const auto manifest = m_firmwareVersionManager.versions();
    const auto latest =
        manifest && drive.scsiVendor ? latestFirmware(*manifest, drive) : std::nullopt;
    if (!latest || latest == drive.productRevision)
        return std::nullopt;
    if (drive.productRevision
        && std::ranges::count(manifest->firmware_exceptions, *drive.productRevision) > 0)
        return std::nullopt;

    const QString message = *latest + " firmware available";
    const auto documentation = serviceAddress(Service::documentation);
    if (!documentation)
        return adviceRemedy(message, advice::updateFirmware(nameOf(*drive.scsiVendor), *latest));
    return DownloadInfo{
        message,
        std::bind_front(m_openURL, appendingPath(*documentation, kFirmwareUpdateInfoPath))};
}

} // namespace orvane
