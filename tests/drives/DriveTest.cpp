// The drive model on its own, fed with reports.

#include "platform/UserDefaults.h"
#include "tapekit/ltfs/LTFSDefaults.h"
#include "tapekit/scsi/DeviceReport.h"
#include "tests/drives/Tapes.h"

#include <thread>

namespace orvane::test {
namespace {

using Device = SCSIDeviceState;

QVTLTODrivePtr makeDrive(const QString& productID = "ULTRIUM-HH8")
{
    return QVTLTODrive::create({.guid = "1", .productName = "Deck", .productID = productID});
}

DeviceReport report(Device state, DeviceReport more = {})
{
    more.deviceState = state;
    return more;
}

DeviceReport robotReport(bool busy)
{
    DeviceReport info{.lun = kSCSIRobotLUN};
    if (busy)
        info.testUnitReadySenseError = kSCSIDeviceTestUnitReadySenseErrorDeviceNotReady;
    return info;
}

TEST(Drive, ReadsGenerationAndHeightFromItsProduct)
{
    for (const auto& [product, generation, height] :
         {std::tuple("ULTRIUM-HH9", 9, DriveHeight::Half),
          {"ULTRIUM-TD8", 8, DriveHeight::Full},
          {"Ultrium 8-SCSI", 8, DriveHeight::Half},
          {"DAT160", 0, DriveHeight::Half}}) {
        EXPECT_EQ(makeDrive(product)->generation(), generation) << product;
        EXPECT_EQ(makeDrive(product)->driveHeight(), height) << product;
    }
}

TEST(Drive, AnnouncesEveryStateInOrderWhicheverThreadSetsIt)
{
    const auto drive = makeDrive();
    StateSpy states(drive);
    std::vector<bool> activity;
    drive->setActivityBlock([&](quint64, bool active) { activity.push_back(active); });

    std::thread([&] { drive->updateState(State::Mounting); }).join();
    EXPECT_FALSE(drive->updateState(State::Mounting));
    drive->updateState(State::Mounted);
    std::thread([&] { drive->updateState(State::NotMounted); }).join();

    EXPECT_THAT(states.take(), ElementsAre(State::Mounting, State::Mounted, State::NotMounted));
    EXPECT_THAT(activity, ElementsAre(true, false));
}

TEST(Drive, TakesItsStateFromReportsOnlyWhileNoCommandOwnsIt)
{
    for (const auto& [before, device, after] :
         {std::tuple(State::Undetermined, Device::Loaded, State::NotMounted),
          {State::NotLoaded, Device::NotReady, State::Busy},
          {State::NotLoaded, Device::Unknown, State::NotLoaded},
          {State::NotMounted, Device::NotReady, State::NotMounted},
          {State::NotMounted, Device::Unformatted, State::Unformatted},
          {State::NotMounted, Device::Unloaded, State::NotLoaded},
          {State::NotMounted, Device::Unknown, State::Undetermined},
          {State::NotMounted, Device::Rewinding, State::NotMounted},
          {State::Formatting, Device::NoTape, State::Formatting},
          {State::Mounted, Device::Loaded, State::Mounted}}) {
        const auto drive = makeDrive();
        drive->updateState(before);
        drive->updateSCSIDeviceInfo(report(device));
        EXPECT_EQ(drive->state(), after)
            << static_cast<int>(before) << ' ' << static_cast<int>(device);
    }

    setMountWithoutMAMAttributes(true);
    const auto drive = makeDrive();
    drive->updateSCSIDeviceInfo(report(Device::Unformatted));
    EXPECT_EQ(drive->state(), State::NotMounted);
    EXPECT_TRUE(drive->willIgnoreTapeUnformattedState());
}

TEST(Drive, RecoversFromABusyRobotThoughItsOwnReportNeverChanged)
{
    const auto drive = makeDrive();
    drive->updateSCSIDeviceInfo(report(Device::Loaded));
    drive->updateSCSIDeviceInfo(robotReport(true));
    drive->updateSCSIDeviceInfo(report(Device::Loaded));
    EXPECT_EQ(drive->state(), State::Busy);
    EXPECT_FALSE(drive->active());

    drive->updateSCSIDeviceInfo(robotReport(false));
    EXPECT_EQ(drive->state(), State::Undetermined);
    drive->updateSCSIDeviceInfo(report(Device::Loaded));
    EXPECT_EQ(drive->state(), State::NotMounted);

    drive->updateSCSIDeviceInfo(robotReport(true));
    drive->updateState(State::Formatting);
    drive->updateSCSIDeviceInfo(robotReport(false));
    EXPECT_EQ(drive->state(), State::Formatting);
    EXPECT_TRUE(drive->active());
}

TEST(Drive, RefreshesItsVolumeDataForAnotherCartridgeAndForgetsItOnEjection)
{
    const auto drive = makeDrive();
    const auto cartridge = [](const char* serial, char protect) {
        return report(Device::Loaded, {.writeProtect = QByteArray(1, '\0') + protect,
                                       .volumeSerialNumber = serial});
    };

    EXPECT_TRUE(drive->checkFreshTape(cartridge("A", 1)));
    EXPECT_FALSE(drive->checkFreshTape(cartridge("A", 1)));
    EXPECT_TRUE(drive->writeProtect());
    drive->updateLibraryVolumeTag("SIM001L8");

    EXPECT_TRUE(drive->checkFreshTape(cartridge("B", 0)));
    EXPECT_FALSE(drive->writeProtect());
    EXPECT_EQ(drive->barcode(), "");

    drive->updateSCSIDeviceInfo(report(Device::NoTape));
    EXPECT_EQ(drive->volumeSerialNumber(), "");
}

TEST(Drive, AcceptsTapesOfItsOwnGenerationAndTheOneBefore)
{
    UserDefaults::standard().setValue(kQVTLTODefaultsTapeCompatibilityCheck, true);
    for (const auto& [product, personality, usable] : {std::tuple("ULTRIUM-HH8", "Ultrium-8", true),
                                                       {"ULTRIUM-HH8", "Ultrium-7", true},
                                                       {"ULTRIUM-HH8", "Ultrium-6", false},
                                                       {"ULTRIUM-HH8", "Ultrium-9", false},
                                                       {"ULTRIUM-HH8", "Ultrium-X", false},
                                                       {"ULTRIUM-HH8", "", false},
                                                       {"ULTRIUM-TD10", "Ultrium-10", true},
                                                       {"DAT160", "Ultrium-0", false}}) {
        const auto drive = makeDrive(product);
        drive->determineTapeFormatCompabilityWithInfo({.volumePersonality = personality});
        EXPECT_EQ(drive->tapeFormatCompatibility() == TapeFormatCompatibility::Compatible, usable)
            << personality;
    }
}

TEST(Drive, LogsSenseTextsOnlyWhenTheyChangeAndMatter)
{
    const LogSpy log;
    const auto drive = makeDrive();
    for (const char* sense : {"MEDIUM NOT PRESENT", "MEDIUM ERROR", "MEDIUM ERROR", ""})
        drive->updateSCSIDeviceInfo({.senseError = sense});
    EXPECT_THAT(log.lines(), ElementsAre("SCSI Log Sense (Deck) Error: MEDIUM ERROR",
                                         "SCSI Log Sense (Deck) Error: None"));
}

TEST(Drive, FindsANameAndABarcodeForItsTape)
{
    const TemporaryFolder volume;
    const auto drive = makeDrive();
    EXPECT_EQ(drive->name(), "Deck");
    drive->updateLibraryVolumeTag("SIM01");
    EXPECT_FALSE(drive->tapeInfo().contains(kQVTLTOSerialNameKey));
    drive->updateLibraryVolumeTag("  SIM001L8 ");
    EXPECT_EQ(drive->barcode(), "SIM001");

    drive->updateState(State::Mounted);
    for (const auto& [volumeName, name] : {std::pair<QString, QString>("Day 1(ltfs)", "Day 1"),
                                           {QString::number(drive->hash()), "Untitled"},
                                           {"(ltfs)", "NONAME"},
                                           {"", "unnamedTape"}}) {
        drive->mountedWithVolumeName(volumeName, volume.path(), DriveType::LTFS);
        EXPECT_EQ(drive->tapeInfo()[kQVTLTOTapeNameKey], name);
    }

    drive->updateTapeName("(null)", "ABC123");
    EXPECT_EQ(drive->name() + drive->barcode(), "unnamedTapeABC123");
}

TEST(Drive, KeepsRoomForTheIndexAndShowsTheEstimateWhileReserved)
{
    const auto drive = makeDrive();
    EXPECT_EQ(drive->freeSizeInBytes(), kUnknownSize);
    EXPECT_EQ(drive->usedSizeInBytes(), kUnknownSize);
    drive->setFileSystemSizes(10'000, 400);
    EXPECT_EQ(drive->freeSizeInBytes(), 0u);
    drive->setFileSystemSizes(10'000, 900);
    EXPECT_EQ(drive->freeSizeInBytes(), 400u);

    drive->setDriveTransferType(1);
    drive->setEstimatedSizeInBytesAfterQueuedTransfers(77);
    EXPECT_EQ(drive->usedSizeInBytes(), 77u);
}

TEST(LibraryElements, OnlyAnEmptySlotCanTakeATape)
{
    const auto element = [](SCSILibraryElementType type, int address, bool full) {
        return SCSILibraryElement{{kSCSILibraryElementTypeCode, static_cast<int>(type)},
                                  {kSCSILibraryElementAddress, address},
                                  {kSCSILibraryElementFull, full}};
    };
    using enum SCSILibraryElementType;
    const SCSILibraryElementList elements{
        element(Storage, 10, true), element(MediumTransport, 11, false),
        element(DataTransfer, 12, false), element(ImportExport, 13, false)};

    EXPECT_EQ(addressOfFirstUnoccupiedLibraryElementInRange(0, 4, elements), 13);
    EXPECT_EQ(addressOfFirstUnoccupiedLibraryElementInRange(0, 3, elements), std::nullopt);
    EXPECT_EQ(addressOfFirstUnoccupiedLibraryElementInRange(1, 4, elements), std::nullopt);
    EXPECT_EQ(indexOfLibraryElementWithAddress(12, elements), 2);
    EXPECT_FALSE(isOccupiedLibraryElementAtIndex(3, elements));
    EXPECT_TRUE(isOccupiedLibraryElementAtIndex(4, elements));
}

TEST(LibraryElements, ADriveIsKnownByTheSerialNumberInItsIdentifier)
{
    const auto drive = [](int address, int codeSet, int type, const QByteArray& identifier) {
        SCSILibraryElement element{
            {kSCSILibraryElementTypeCode, static_cast<int>(SCSILibraryElementType::DataTransfer)},
            {kSCSILibraryElementAddress, address}};
        if (!identifier.isEmpty()) {
            element[kSCSILibraryElementDeviceIdentifierCodeSet] = codeSet;
            element[kSCSILibraryElementDeviceIdentifierType] = type;
            element[kSCSILibraryElementDeviceIdentifier] = identifier;
        }
        return element;
    };
    const struct {
        int codeSet;
        int type;
        QByteArray identifier;
        QString serial;
        bool names;
    } cases[] = {
        {2, 1, "IBM     ULT3580-HH8     1013000001", "1013000001", true},
        {2, 1, "QUANTUM ULTRIUM 8 HH SASHU1234567", "HU1234567", true},
        {3, 0, QByteArray("1013000001\0\0", 12), " 1013000001 ", true},
        {2, 1, "IBM     ULT3580-HH8     1013000001", "013000001", false},
        {2, 1, "IBM     ULT3580-HH8     1013000001", "", false},
        {1, 3, "1013000001", "1013000001", false},
    };
    for (const auto& [codeSet, type, identifier, serial, names] : cases) {
        EXPECT_EQ(libraryElementNamesDrive(drive(1, codeSet, type, identifier), serial), names)
            << identifier.toStdString() << " and " << serial.toStdString();
    }

    const SCSILibraryElementList two{drive(1, 2, 0, "A1"), drive(2, 2, 0, "B2")};
    EXPECT_EQ(driveLibraryElementFromArray(two, {"", "B2"})->value(kSCSILibraryElementAddress), 2);
    EXPECT_FALSE(driveLibraryElementFromArray(two, {"C3"}));
    const SCSILibraryElementList unnamed{drive(1, 0, 0, {}), drive(2, 0, 0, {})};
    EXPECT_FALSE(driveLibraryElementFromArray(unnamed, {"A1"}));
    EXPECT_EQ(
        driveLibraryElementFromArray(unnamed.first(1), {"A1"})->value(kSCSILibraryElementAddress),
        1);
}

} // namespace
} // namespace orvane::test
