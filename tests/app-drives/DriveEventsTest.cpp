#include "app/base/DocumentationTopic.h"
#include "app/drives/base/DriveCommands.h"
#include "app/drives/sheets/QVLDriveFormatViewModel.h"
#include "engine/record/TransferPreferences.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tapekit/base/LTFSArguments.h"
#include "tapekit/ltfs/QVTLTOCommandOutputLine.h"
#include "tests/support/Testing.h"

#include <QFile>

namespace orvane::test {
namespace {

using namespace testing;
using Command = QVTLTODriveCommand;

TEST(DriveEvents, KeepTheOwnDrivesErrorsByImportance)
{
    const QVTLTODrivePtr drive = QVTLTODrive::create({.guid = "A"});
    QVLDriveEventViewModel model(drive, {});
    for (const int code : {10004, 99999, 17168, 17037, 88888, 17146})
        model.handleEvent({.drive = drive, .error = Error{.code = code}});
    model.handleEvent({.drive = QVTLTODrive::create({.guid = "B"}), .error = Error{.code = 11220}});

    QList<int> codes;
    for (const Error& error : model.errors())
        codes << error.code;
    EXPECT_THAT(codes, ElementsAre(17146, 17168, 10004, 99999, 88888));
}

TEST(DriveCommands, LogEachToolLineAsItWasPrinted)
{
    const LogSpy log;
    for (const auto& [printed, logged] :
         {std::pair("593c LTFS17037E Cannot parse index direct from medium (-5000).\r",
                    "Cannot parse index direct from medium (-5000)."),
          {"LTFS14001E Invalid option \"volname=Day 1\".", "Invalid option \"volname=Day 1\"."},
          {"  ...indented, and dotted...", "  ...indented, and dotted..."},
          {" \t", ""}}) {
        const auto line = QVTLTOCommandOutputLine::fromLine(QString::fromUtf8(printed));
        ASSERT_TRUE(line) << printed;
        EXPECT_EQ(logOutputLine(*line), QString::fromUtf8(logged)) << printed;
    }
    ASSERT_TRUE(waitUntil([&] { return log.lines().size() >= 3; }));
    EXPECT_THAT(log.lines(),
                ElementsAre("Cannot parse index direct from medium (-5000).",
                            "Invalid option \"volname=Day 1\".", "  ...indented, and dotted..."));
}

TEST(FormatSheet, JudgesAFormatByItsOwnCompletion)
{
    const QVTLTODrivePtr drive = QVTLTODrive::create({.guid = "A"});
    QList<int> codes;
    QVLDriveFormatViewModel model([](const QVariantMap&) {}, [&](int code) { codes << code; });
    model.prepopulateWithDrive(drive);
    model.setTapeName("Vault");

    model.handleCompletion(QVLDriveEvent{drive, Command::Mount});
    model.handleCompletion(QVLDriveEvent{QVTLTODrive::create({.guid = "B"}), Command::Format});
    EXPECT_THAT(codes, IsEmpty());
    model.handleCompletion(QVLDriveEvent{drive, Command::Format, {}, Error{}});
    EXPECT_TRUE(model.failed());
    EXPECT_EQ(model.tapeName(), "Vault");

    model.secondButtonPressed();
    model.prepopulateWithDrive(drive);
    EXPECT_FALSE(model.isCancelled() || model.failed());
    model.handleEvent({.drive = drive, .error = Error{.code = 12012}});
    model.handleCompletion(QVLDriveEvent{drive, Command::Format});
    EXPECT_FALSE(model.failed());
    EXPECT_THAT(codes, ElementsAre(1, 0, 1));
}

TEST(FormatSheet, PrefillsTheSerialFromTheTapeOrTheDate)
{
    const QVTLTODrivePtr drive = QVTLTODrive::create({.guid = "A"});
    QVLDriveFormatViewModel model({}, {});
    model.prepopulateWithDrive(drive);
    EXPECT_EQ(model.tapeBarcode(), "");

    preferences::setPrepopulateSerial(true);
    model.prepopulateWithDrive(drive);
    EXPECT_THAT(model.tapeBarcode().toStdString(), MatchesRegex("[0-9]{2}[01][0-9][0-3][0-9]"));

    drive->updateTapeBarcode("abc123XY");
    model.prepopulateWithDrive(drive);
    EXPECT_EQ(model.tapeBarcode(), "ABC123");
    EXPECT_EQ(model.tapeName(), "");
}

TEST(MountArguments, FollowTheOverrideSettings)
{
    const QVTLTODrivePtr drive = QVTLTODrive::create({.guid = "A"});
    EXPECT_FALSE(mountArgumentsForDrive(*drive).contains(kQVTLTOLTFSArgumentVolumeNameKey));
    EXPECT_EQ(mountArgumentsForDrive(*drive)[kQVTLTOLTFSArgumentDaemonTimeoutKey], 600);

    drive->updateTapeName("Day 1");
    UserDefaults::standard().setValue(kQVTLTOLTFSOverrideMountCommandArguments, "-o ro");
    UserDefaults::standard().setValue(kQVTLTOLTFSOverrideMountCommandDaemonTimeout, true);
    EXPECT_EQ(mountArgumentsForDrive(*drive),
              (QVariantMap{{kQVTLTOLTFSOverrideMountCommandArguments, "-o ro"},
                           {kQVTLTOLTFSArgumentVolumeNameKey, "Day 1"}}));
}

TEST(Documentation, IsShippedUnlessTheServiceHasAnAddress)
{
    for (int value = 0; const auto topic = documentationTopicFromRawValue(value); ++value)
        EXPECT_TRUE(QFile::exists(orvaneURLForTopic(*topic).toLocalFile())) << value;

    UserDefaults::standard().setValue(serviceSettingKey(Service::documentation),
                                      "https://docs.example");
    EXPECT_EQ(orvaneURLForTopic(DocumentationTopic::deepRecovery).toString(),
              "https://docs.example/app/orvane/deep-recovery");
}

} // namespace
} // namespace orvane::test
