#include "tapekit/scsi/PollReport.h"

#include "tapekit/scsi/ClarivoKeys.h"
#include "tapekit/scsi/MAMAttributes.h"

namespace orvane {
namespace {

/// Whether an application has left its mark. A barcode alone is the factory's, and hides whatever
/// follows it.
bool hasApplicationAttributes(const SCSIDeviceInfo& fetched)
{
    for (int identifier = kMAMApplicationVendor; identifier <= kMAMMediaPool; ++identifier) {
        if (!fetched.value(numberKey(identifier)).toByteArray().isEmpty())
            return identifier != kMAMBarcode;
    }
    return false;
}

SCSIDeviceState deviceState(const SCSIDeviceInfo& fetched, bool isLoaded)
{
    const QString sense = fetched.value(kSCSIDeviceInfoKeySenseError).toString();
    if (!isLoaded)
        return sense == "MEDIUM NOT PRESENT" ? SCSIDeviceState::NoTape : SCSIDeviceState::Unloaded;
    if (fetched.contains(kSCSIDeviceTestUnitReadySenseError))
        return SCSIDeviceState::NotReady;
    // A tape whose memory could not be read may be full of data: it must not pass for a blank one.
    if (hasApplicationAttributes(fetched) || !sense.isEmpty())
        return SCSIDeviceState::Loaded;
    return SCSIDeviceState::Unformatted;
}

SCSIDeviceInfo stateEntries(SCSIDeviceState state, bool isLoaded, int lun)
{
    return {{kSCSIDeviceInfoKeyTapeLoaded, isLoaded},
            {kSCSIDeviceInfoKeyDeviceState, static_cast<int>(state)},
            {kSCSIDeviceInfoKeyDeviceStateString, stringForDeviceState(state)},
            {kSCSIDeviceInfoKeyLUN, lun}};
}

void copyIfPresent(const SCSIDeviceInfo& fetched, const QString& key, SCSIDeviceInfo& report)
{
    if (fetched.contains(key))
        report[key] = fetched[key];
}

SCSIDeviceInfo cartridgeEntries(const SCSIDeviceInfo& fetched)
{
    SCSIDeviceInfo entries;
    if (const QVariant name = fetched.value(numberKey(kMAMUserMediumTextLabel)); name.isValid())
        entries[kSCSIDeviceInfoKeyTapeName] = name.toString();
    for (const auto& [identifier, key] :
         {std::pair(kMAMBarcode, kSCSIDeviceInfoKeyTapeBarcode),
          std::pair(kMAMMediumSerialNumber, kSCSIVolumeInfoKeySerialNumber)}) {
        if (const QString text = fetched.value(numberKey(identifier)).toString().trimmed();
            !text.isEmpty())
            entries[key] = text;
    }
    if (fetched.contains(numberKey(kClarivoFirstAttribute))) {
        for (int block = 0; block < kClarivoBlockCount; ++block)
            copyIfPresent(fetched, numberKey(kClarivoFirstAttribute + block), entries);
    }
    return entries;
}

} // namespace

QString stringForDeviceState(SCSIDeviceState state)
{
    static const QStringList names{"NoState",     "Unknown", "No Tape",   "Unloaded",
                                   "Unformatted", "Loaded",  "Not Ready", "Rewinding"};
    return names.value(static_cast<int>(state), names.first());
}

bool isBecomingReady(const SCSIDeviceInfo& info)
{
    return info.value(kSCSIDeviceTestUnitReadySenseError)
           == kSCSIDeviceTestUnitReadySenseErrorDeviceNotReady;
}

SCSIDeviceInfo transformReceivedMAMInfo(const SCSIDeviceInfo& fetched, int lun)
{
    if (fetched.contains(kSCSIDeviceSCSITaskError)) {
        SCSIDeviceInfo report = stateEntries(SCSIDeviceState::Unknown, false, lun);
        copyIfPresent(fetched, kSCSIDeviceSCSITaskError, report);
        return report;
    }

    const bool hasSerialNumber = fetched.contains(numberKey(kMAMMediumSerialNumber));
    const bool isLoaded = fetched.value(kSCSIDeviceInfoKeyTapeLoaded, hasSerialNumber).toBool();
    const SCSIDeviceState state = deviceState(fetched, isLoaded);

    SCSIDeviceInfo report = stateEntries(state, isLoaded, lun);
    report.insert(cartridgeEntries(fetched));
    report[kSCSIDeviceInfoKeyCompressionEnabled] =
        fetched.value(kSCSIDeviceInfoKeyCompressionEnabled, false);
    for (const QString& key :
         {kSCSIDeviceInfoKeyTapeSeated, kSCSIDeviceInfoKeyTapePresent,
          kSCSIDeviceInfoKeyTapeThreaded, kSCSIDeviceTestUnitReadySenseError,
          kSCSIDeviceInfoKeySenseError, kSCSIVolumeInfoKeyPersonality, kSCSIVolumeInfoWriteProtect})
        copyIfPresent(fetched, key, report);
    if (state != SCSIDeviceState::Loaded && report.contains(kSCSIVolumeInfoWriteProtect))
        report[kSCSIVolumeInfoWriteProtect] = 0;
    return report;
}

} // namespace orvane
