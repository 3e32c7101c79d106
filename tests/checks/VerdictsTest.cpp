#include "app/preflight/RowResult.h"
#include "app/preflight/SerialNumberValidator.h"
#include "platform/UserDefaults.h"
#include "tapekit/checks/DriverManager.h"
#include "tests/checks/FakeFacts.h"
#include "tests/support/drives/DriveRig.h"

#include <QCoreApplication>

namespace orvane::test {
namespace {

using testing::ElementsAre;

/// The row as one line: "failed: Not installed, [install]".
std::string shown(const RowResult& row)
{
    const QStringList states{"initial", "running", "warning", "passed", "failed"};
    const QString link = row.remedy ? " [" + row.remedy->message + ']' : QString();
    return (states[int(row.state)] + ": " + row.text + link).toStdString();
}

LTFSBanner lacking(const QString& library)
{
    return {false, "ltfs: error while loading shared libraries: " + library
                       + ": cannot open shared object file"};
}

std::vector<std::string> hardwareRows(const QVTLTODriveManager& manager,
                                      const Arrangement& arrange = {})
{
    std::vector<std::string> rows;
    LTOHardwareCheck(false, manager, LTOFirmwareCheck({}), fakeFacts(arrange))
        .performHardwareCheck({}, bindToMain(qApp, [&](const HardwareResult& result) {
                                  rows.push_back(shown(rowFor(result)));
                              }));
    waitForBackgroundWork();
    runOffMainThread([] { runOnMainAndWait([] {}); });
    return rows;
}

TEST(HardwareVerdict, ExplainsWhyThereIsNoDrive)
{
    const StorageAdapter bound{"LSI", "SAS3008", "pci:v1", "mpt3sas"};
    const StorageAdapter unbound{"LSI", "SAS3008", "pci:v1"};
    const std::pair<Arrangement, const char*> cases[] = {
        {{}, "running: Looking for LTO drives..."},
        {[](auto& f) {
             f.attachedEnclosures = {{"Sonnet", "Echo"}, {"fenmark"}, {"Tarnby"}};
         },
         "running: Looking for LTO drives..."},
        {[](auto& f) { f.profile = "Vendor: ATTO"; }, "failed: Turn on LTO drive"},
        {[&](auto& f) {
             f.attachedAdapters = {bound};
             f.attachedEnclosures = {{"Tarnby", "Velder2"}};
         },
         "failed: Check power button on back panel"},
        {[&](auto& f) {
             f.attachedAdapters = {bound, unbound};
         },
         "failed: HBA driver not loaded, [load driver]"},
        {[](auto& f) {
             f.attachedEnclosures = {{"Acme", "Box", "id", false}};
         },
         "failed: Acme found, [Allow driver in System Settings]"},
    };
    const QVTLTODriveManager manager;
    for (const auto& [arrange, row] : cases)
        EXPECT_THAT(hardwareRows(manager, arrange), ElementsAre(row));
}

TEST(HardwareVerdict, DoesNotBlameADriveThatIsAboutToBeListed)
{
    const SimulatedLibrary library;
    const QVTLTODriveManager notMonitoringYet;
    HardwareResult result;
    LTOHardwareCheck(false, notMonitoringYet, LTOFirmwareCheck({}), SystemFacts::ofThisComputer())
        .performHardwareCheck({}, [&](const HardwareResult& report) { result = report; });
    waitForBackgroundWork();
    EXPECT_EQ(shown(rowFor(result)), "running: Looking for LTO drives...");
}

TEST(HardwareVerdict, ChoosesAnEnclosuresDriverByTheCachedSerial)
{
    using enum ThunderboltVendor;
    const std::tuple<ThunderboltVendor, int, const char*> cases[] = {
        {fenmark, 0, "failed: Fenmark found,"},
        {fenmark, 12345, "failed: Fenmark found, [download correct driver]"},
        {sonnet, 12345, "failed: Fenmark found, [contact us]"},
        {tarnby, 46947, "failed:  [Allow driver in System Settings]"},
        {tarnby, 46948, "failed: Fenmark found, [download correct driver]"},
        {tarnby, 69400, "failed: Fenmark found, [contact Tarnby]"},
    };
    const QVTLTODriveManager manager;
    for (const auto& [vendor, serial, row] : cases) {
        SerialCacheHandler().storeSerial(serial);
        SerialCacheHandler().storeThunderboltVendor(vendor);
        const auto rows = hardwareRows(manager, [](FakeFacts& facts) {
            facts.attachedEnclosures = {{"Fenmark", "Velder8"}};
            facts.packages[AdapterDriver::attoV2] = "2.69.0";
        });
        EXPECT_THAT(rows, ElementsAre(row));
    }
}

TEST(HardwareVerdict, WalksTheDrivesUntilOneNeedsAttention)
{
    DriveRig rig(
        {.drives = {{.revision = "R001"}, {.product = "ULT3580-TD9"}, {.revision = "Z999"}, {}}});
    ASSERT_EQ(rig.manager.drives().size(), 4U);
    SerialCacheHandler().storeSerial(12345);

    EXPECT_THAT(
        hardwareRows(rig.manager),
        ElementsAre("passed: IBM (8, R001)", "passed: IBM (8, R001), IBM",
                    "warning: IBM (8, R001), IBM, IBM (8, Z999),  [Q385 firmware available]"));
    EXPECT_FALSE(SerialCacheHandler().requestSerialFromCache());

    const char* update = "warning: IBM (8, R001),  [update available]";
    const std::pair<Arrangement, const char*> cases[] = {
        {[](auto& f) { f.profile = "Areca Technology Corporation ARC1320 version 2.0.7"; },
         "warning: HBA incompatible with LTFS"},
        {[](auto& f) { f.packages[AdapterDriver::attoGT] = "damaged"; }, update},
        {[](auto& f) { f.packages[AdapterDriver::areca] = "2.0.6"; }, update},
        {[](auto& f) { f.packages[AdapterDriver::areca] = "2.0.7.0"; }, "passed: IBM (8, R001)"},
    };
    UserDefaults::standard().setValue("FirmwareCheckEnabled", false);
    for (const auto& [arrange, row] : cases)
        EXPECT_THAT(hardwareRows(rig.manager, arrange), ElementsAre(row));
}

TEST(FuseVerdict, FollowsWhatIsInstalledAndAllowed)
{
    const std::pair<Arrangement, const char*> cases[] = {
        {{}, "passed: Installed 3.14.0"},
        {[](auto& f) { f.helper.reset(); }, "failed: Not installed, [install FUSE]"},
        {[](auto& f) { f.fuse = "2.9.9"; }, "failed: 2.9.9 installed, [upgrade required]"},
        {[](auto& f) { f.fuse = "3.4.1"; }, "warning: 3.4.1 installed, [update available]"},
        {[](auto& f) { f.fuse = ""; }, "warning: Unknown version installed, [update available]"},
        {[](auto& f) { f.access = FuseAccess::helperNotSetuid; },
         "failed: Installed, [enable extension]"},
        {[](auto& f) {
             f.access = FuseAccess::notLoaded;
             f.fuse = "3.4.1";
         },
         "failed: Installed, not loaded [load FUSE]"},
        {[](auto& f) {
             f.access = FuseAccess::notLoaded;
             f.kernelWasReplaced = true;
         },
         "failed: Installed, not loaded [restart required]"},
        {[](auto& f) {
             f.disabledReason = OrvaneLTFS::DisabledReason::optedOutByUser;
             f.ltfs = lacking("libfuse.so.2");
         },
         "failed: Files not found, [install required files]"},
        {[](auto& f) { f.ltfs = lacking("libfuse.so.2"); },
         "failed: Files not found, [install required files]"},
    };
    for (const auto& [arrange, row] : cases)
        EXPECT_EQ(shown(rowFor(FuseCheck(fakeFacts(arrange)).performFUSECheck({}))), row);
}

TEST(FuseVerdict, ActsOnlyOnceEveryVolumeIsEjected)
{
    const std::pair<std::vector<Drive>, bool> cases[] = {
        {{}, true}, {{{"Day 1"}, {"Day 2"}}, true}, {{{"Busy"}, {"Day 2"}}, false}};
    for (const auto& [volumes, acts] : cases) {
        const NotificationSpy questions(kQVLNotificationCheckAdvice);
        std::atomic<bool> hasActed = false;
        FuseCheck(fakeFacts()).ejectFuseMountsWarning(volumes, [&] { hasActed = true; });
        ASSERT_EQ(questions.count(), volumes.empty() ? 0U : 1U);
        for (const Advice& question : questions.received()) {
            EXPECT_FALSE(hasActed);
            question.action();
        }
        waitForBackgroundWork();
        EXPECT_EQ(hasActed, acts);
    }
}

TEST(LTFSVerdict, OurOwnBuildOnlyHasToStart)
{
    using enum OrvaneLTFS::DisabledReason;
    const std::pair<Arrangement, const char*> cases[] = {
        {{}, "passed: LTFS 2.4.5.0"},
        {[](auto& f) { f.disabledReason = macFUSEFrameworkMissing; }, "passed: LTFS 2.4.5.0"},
        {[](auto& f) { f.ltfs.output += f.ltfs.output; }, "passed: LTFS 2.4.5.0"},
        {[](auto& f) { f.ltfs.output = "Hello"; }, "passed: LTFS Unknown"},
        {[](auto& f) { f.disabledReason = ltfsckBinaryMissing; },
         "failed: Not installed, [install]"},
        {[](auto& f) {
             f.ltfs = {false, "Exec format error"};
         },
         "failed: Does not start, [Reinstall required]"},
        {[](auto& f) { f.ltfs = lacking("libicuuc.so.60"); },
         "failed: ICU not found, [install ICU]"},
    };
    for (const auto& [arrange, row] : cases)
        EXPECT_EQ(shown(rowFor(LTFSCheck(fakeFacts(arrange)).performLTFSCheck({}, {}))), row);
}

TEST(LTFSVerdict, AVendorsBuildMustSuitTheDrives)
{
    const HardwareInfo ibm{.scsiVendor = Vendor::ibm};
    const HardwareInfo hp{.scsiVendor = Vendor::hp};
    const HardwareInfo quantum{.scsiVendor = Vendor::quantum};
    const HardwareInfo boxed{.hardwareVendor = HardwareVendor::symply};
    const Arrangement asIs = [](auto&) {};
    const auto prints = [](const char* text) -> Arrangement {
        return [text](auto& f) { f.ltfs.output = text; };
    };
    const std::tuple<Arrangement, HardwareList, const char*> cases[] = {
        {asIs, {ibm, ibm}, "passed: Installed IBM 2.4.5.0"},
        {prints("LTFS version 2.4.5.0.\nLTFS version 2.4.5.0.\n"),
         {ibm},
         "passed: Installed IBM 2.4.5.0"},
        {[](auto& f) {
             f.ltfs.output = "HPE StoreOpen Software version 3.5.0.";
             f.icu = "50.1.2";
         },
         {hp},
         "passed: Installed HP 3.5.0"},
        {prints("QUANTUM LTFS standalone version 2.2.1"),
         {quantum},
         "warning: 2.2.1 installed, [update available]"},
        {prints("LTFS version unknown"), {ibm}, "warning:  [Reinstall required]"},
        {prints("Acme 1.0"), {boxed, ibm}, "failed:  [Reinstall required]"},
        {prints("Acme 1.0"), {ibm, boxed}, "failed: Waiting for LTO"},
        {asIs, {}, "warning: Unknown LTO vendor"},
        {asIs, {boxed}, "failed: No compatible LTFS installed"},
        {asIs, {ibm, quantum}, "failed: LTFS doesn’t support a mix of vendors"},
        {asIs, {hp}, "failed: IBM installed, [HP required]"},
        {[](auto& f) { f.icu = "4.8.1.2"; }, {ibm}, "failed: ICU 4.8.1.1 required, [download]"},
        {[](auto& f) { f.icu.reset(); }, {ibm}, "failed: ICU not found, [download]"},
        {[](auto& f) { f.ltfs = lacking("libxml2.so.2"); },
         {},
         "failed: Does not start, [install libxml2.so.2]"},
        {[](auto& f) { f.missingTools << "ltfs"; }, {quantum}, "failed: Not installed, [install]"},
        {[](auto& f) {
             f.missingTools << "ltfs";
             f.icu.reset();
         },
         {quantum},
         "failed: Not installed, [install ICU]"},
    };
    for (const auto& [arrange, drives, row] : cases) {
        const LTFSCheck check(fakeFacts([&arrange = arrange](FakeFacts& facts) {
            facts.disabledReason = OrvaneLTFS::DisabledReason::optedOutByUser;
            arrange(facts);
        }));
        EXPECT_EQ(shown(rowFor(check.performLTFSCheck({}, drives))), row);
    }
}

TEST(SerialNumbers, NameTheAdapterDriver)
{
    using Driver = std::optional<HostbusAdapter>;
    const DriverManager drivers(fakeFacts([](auto& f) { f.arm = true; }));
    const std::tuple<const char*, int, Driver> tarnby[] = {
        {"Velder", 40132, Areca::appleSilicon},
        {"Velder", 40133, Atto::v2},
        {"Velder", 49999, Atto::v5_GT},
        {"Velder", 50000, Areca::appleSilicon},
        {"Velder", 60052, Areca::appleSilicon},
        {"Velder", 60053, Atto::v2},
        {"Velder2", 69399, Atto::v2},
        {"Velder", 69400, {}},
        {"Corla", 63707, Atto::v2},
        {"velder", 63708, Atto::v5_GT},
    };
    for (const auto& [model, serial, driver] : tarnby)
        EXPECT_EQ(drivers.hostBusAdapterForTarnbySerial(model, serial), driver) << serial;

    const std::pair<const char*, Driver> fenmark[] = {{"", {}},
                                                      {"b1", Atto::v5_GT},
                                                      {"C1", Areca::appleSilicon1886},
                                                      {"M1", Atto::v2},
                                                      {"1", Areca::appleSilicon}};
    for (const auto& [serial, driver] : fenmark)
        EXPECT_EQ(drivers.hostBusAdapterForFenmarkSerial(serial), driver) << serial;
}

TEST(SerialNumbers, AreValidatedByVendor)
{
    using enum ThunderboltVendor;
    const std::tuple<std::optional<ThunderboltVendor>, const char*, bool, bool> cases[] = {
        {tarnby, "12345", true, false},    {tarnby, "1234x", false, false},
        {tarnby, "1234٥", false, false},   {tarnby, "123456", false, true},
        {fenmark, "12345AB", true, false}, {fenmark, "1234", false, false},
        {fenmark, "B1234", false, false},  {sonnet, "", true, false},
        {{}, "12345", false, false},
    };
    for (const auto& [vendor, text, isValid, isExplained] : cases) {
        std::optional<bool> verdict;
        QString message;
        SerialNumberValidator{vendor, [&](bool valid) { verdict = valid; },
                              [&](const QString& line) { message = line; }}
            .controlTextDidChange(text);
        EXPECT_EQ(verdict, isValid) << text;
        EXPECT_EQ(!message.isEmpty(), isExplained) << text;
    }
}

} // namespace
} // namespace orvane::test
