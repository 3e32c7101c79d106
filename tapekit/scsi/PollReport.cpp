#include "tapekit/scsi/PollReport.h"

#include "tapekit/scsi/ClarivoKeys.h"
#include "tapekit/scsi/MAMAttributes.h"

namespace orvane {
namespace {

/// Whether an application has left its mark. A barcode alone is the factory's, and hides whatever
/// follows it.
bool hasApplicationAttributes(const DeviceReport& fetched)
{
    for (int identifier = kMAMApplicationVendor; identifier <= kMAMMediaPool; ++identifier) {
        if (const AttributeValue* value = fetched.attribute(identifier);
            value && !bytesOf(*value).isEmpty())
            return identifier != kMAMBarcode;
    }
    return false;
}

SCSIDeviceState deviceState(const DeviceReport& fetched, bool isLoaded)
{
    const QString sense = fetched.senseError.value_or(QString());
    if (!isLoaded)
        return sense == "MEDIUM NOT PRESENT" ? SCSIDeviceState::NoTape : SCSIDeviceState::Unloaded;
    if (fetched.testUnitReadySenseError)
        return SCSIDeviceState::NotReady;
    // A tape whose memory could not be read may be full of data: it must not pass for a blank one.
    if (hasApplicationAttributes(fetched) || !sense.isEmpty())
        return SCSIDeviceState::Loaded;
    return SCSIDeviceState::Unformatted;
}

DeviceReport stateEntries(SCSIDeviceState state, bool isLoaded, int lun)
{
    return {.lun = lun,
            .deviceState = state,
            .deviceStateString = stringForDeviceState(state),
            .tapeLoaded = isLoaded};
}

/// The trimmed text of an attribute, when there is any.
std::optional<QString> trimmedText(const DeviceReport& fetched, int identifier)
{
    const AttributeValue* value = fetched.attribute(identifier);
    if (!value)
        return std::nullopt;
    const QString text = textOf(*value).trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

void addCartridgeEntries(const DeviceReport& fetched, DeviceReport& report)
{
    if (const AttributeValue* name = fetched.attribute(kMAMUserMediumTextLabel))
        report.tapeName = textOf(*name);
    report.tapeBarcode = trimmedText(fetched, kMAMBarcode);
    report.volumeSerialNumber = trimmedText(fetched, kMAMMediumSerialNumber);
    if (fetched.attribute(kClarivoFirstAttribute)) {
        for (int block = 0; block < kClarivoBlockCount; ++block) {
            if (const AttributeValue* value = fetched.attribute(kClarivoFirstAttribute + block))
                report.attributes[kClarivoFirstAttribute + block] = *value;
        }
    }
}

} // namespace

QString stringForDeviceState(SCSIDeviceState state)
{
    static const QStringList names{"NoState",     "Unknown", "No Tape",   "Unloaded",
                                   "Unformatted", "Loaded",  "Not Ready", "Rewinding"};
    return names.value(static_cast<int>(state), names.first());
}

bool isBecomingReady(const DeviceReport& info)
{
    return info.testUnitReadySenseError == kSCSIDeviceTestUnitReadySenseErrorDeviceNotReady;
}

DeviceReport transformReceivedMAMInfo(const DeviceReport& fetched, int lun)
{
    if (fetched.taskError) {
        DeviceReport report = stateEntries(SCSIDeviceState::Unknown, false, lun);
        report.taskError = fetched.taskError;
        return report;
    }

    const bool hasSerialNumber = fetched.attribute(kMAMMediumSerialNumber) != nullptr;
    const bool isLoaded = fetched.tapeLoaded.value_or(hasSerialNumber);
    const SCSIDeviceState state = deviceState(fetched, isLoaded);

    DeviceReport report = stateEntries(state, isLoaded, lun);
    addCartridgeEntries(fetched, report);
    report.compressionEnabled = fetched.compressionEnabled.value_or(false);
    report.tapeSeated = fetched.tapeSeated;
    report.tapePresent = fetched.tapePresent;
    report.tapeThreaded = fetched.tapeThreaded;
    report.testUnitReadySenseError = fetched.testUnitReadySenseError;
    report.senseError = fetched.senseError;
    report.volumePersonality = fetched.volumePersonality;
    report.writeProtect = fetched.writeProtect;
    if (state != SCSIDeviceState::Loaded && report.writeProtect)
        report.writeProtect = 0;
    return report;
}

} // namespace orvane
