#include "app/base/AppNotifications.h"
#include "app/drawing/Look.h"
#include "app/preflight/CheckRowView.h"
#include "app/preflight/PrerequisiteChecksViewController.h"
#include "app/preflight/QVLSTyledHoverButton.h"
#include "app/widgets/QVIActionTextField.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "tapekit/checks/SerialCacheHandler.h"
#include "tests/checks/FakeFacts.h"
#include "tests/checks/Manifests.h"
#include "tests/support/drives/DriveRig.h"
#include "tests/support/windows/Windows.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <filesystem>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvane::test {
namespace {

namespace fs = std::filesystem;
using enum CheckState;

/// Makes file modes bind root too, on this thread and on those it starts.
class OrdinaryFileAccess {
public:
    OrdinaryFileAccess()
    {
        ::syscall(SYS_capget, &m_header, m_before.data());
        auto lessened = m_before;
        lessened[0].effective &= ~(1U << CAP_DAC_OVERRIDE);
        ::syscall(SYS_capset, &m_header, lessened.data());
    }
    ~OrdinaryFileAccess() { ::syscall(SYS_capset, &m_header, m_before.data()); }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> m_before{};
};

class PreflightScreen : public testing::Test {
public:
    fs::path root() const { return library->root().toStdString(); }
    void setAside(const fs::path& item) const { fs::rename(item, root() / "aside"); }
    void putBack(const fs::path& item) const { fs::rename(root() / "aside", item); }

    std::optional<SimulatedLibrary> library;
    TemporaryFolder programs; ///< All of PATH.

protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        applyApplicationLook();
        window.resize(640, 420);
        window.setLayout(new QVBoxLayout);
        window.layout()->setContentsMargins({});
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void TearDown() override
    {
        screen.reset();
        waitForBackgroundWork();
        manager.reset();
        qputenv("PATH", m_path);
    }

    void attach(std::vector<sim::DriveDescription> drives = {{}})
    {
        library.emplace(sim::LibraryDescription{.drives = std::move(drives)});
        fs::create_symlink(*findExecutable("fusermount3"), programs / "fusermount3");
        qputenv("PATH", programs.path().c_str());
    }

    void open(const SystemFactsPtr& facts = {})
    {
        manager.emplace().startMonitoring();
        serveMainQueue();
        screen = std::make_unique<PrerequisiteChecksViewController>(*manager, &window, facts);
        window.layout()->addWidget(screen.get());
    }

    static void serveMainQueue()
    {
        runOffMainThread([] { runOnMainAndWait([] {}); });
    }

    static void pass(Clock::Duration time)
    {
        Clock::advance(time);
        serveMainQueue();
    }

    static CheckRowView* row(const QString& name) { return find<CheckRowView>(name + "Row"); }

    QWidget window;
    std::optional<QVTLTODriveManager> manager;
    std::unique_ptr<PrerequisiteChecksViewController> screen;
    NotificationSpy<PrerequisiteChecksResult> continued{QVLNotificationPrerequisiteChecks};
    NotificationSpy<NoPayload> deviceListRequests{kQVLNotificationLTFSRequestDeviceList};

private:
    QByteArray m_path = qgetenv("PATH");
};

TEST_F(PreflightScreen, ContinuesOnceAfterFourSeconds)
{
    attach({{}, {.product = "ULTRIUM-TD9", .revision = "Q3F5"}});
    Clock::setRate(0);
    open();
    find("continueButton");
    waitForBackgroundWork();
    find("continueButton");
    EXPECT_EQ(row("hardware")->message(), "IBM (8, Q385), IBM (9, Q3F5)");
    EXPECT_THAT(row("fuse")->message().toStdString(), testing::StartsWith("Installed 3."));
    EXPECT_EQ(row("ltfs")->message(), "LTFS 2.4.8.4");
    EXPECT_EQ(deviceListRequests.count(), 1U);
    saveScreenshot(&window, "preflight-passed");

    pass(3999ms);
    EXPECT_EQ(continued.count(), 0U);
    pass(1ms);
    EXPECT_EQ(continued.count(), 1U);

    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    pass(1s);
    waitForBackgroundWork();
    pass(5s);
    EXPECT_EQ(continued.count(), 1U);
    EXPECT_EQ(deviceListRequests.count(), 1U);
}

TEST_F(PreflightScreen, FollowsADriveThatComesAndGoes)
{
    attach({{.plugged = false}});
    fs::remove_all(root() / "sys/bus/pci");
    open();
    find("recheckButton");
    EXPECT_EQ(row("hardware")->message(), "Looking for LTO drives...");
    EXPECT_EQ(row("hardware")->state(), inProgress);
    saveScreenshot(&window, "preflight-looking");

    library->plugDrive();
    QWidget* continueButton = find("continueButton");
    Clock::setRate(0);
    library->unplugDrive();
    waitFor("the drive to go", [&] { return manager->drives().empty(); });
    EXPECT_FALSE(continueButton->isVisible());
    pass(5s);
    find("recheckButton");
    EXPECT_EQ(continued.count(), 0U);
}

TEST_F(PreflightScreen, OldFirmwareOnASecondDriveWaitsForTheUser)
{
    attach({{}, {.revision = "N9M1"}});
    open();
    waitForText("Q385 firmware available");
    find("continueButton");
    EXPECT_EQ(row("hardware")->state(), passedWithWarnings);
    saveScreenshot(&window, "preflight-warning");
    pass(10s);
    EXPECT_EQ(continued.count(), 0U);

    clickButton("continueButton");
    EXPECT_EQ(continued.count(), 1U);
    EXPECT_EQ(deviceListRequests.count(), 1U);
}

TEST_F(PreflightScreen, AnOlderRunCannotHideANewerFailure)
{
    attach();
    library->inject({.tool = sim::Tool::Version, .delay = sim::untilCleared});
    open();
    waitFor("the tool", [&] { return !library->toolRuns(sim::Tool::Version).empty(); });

    fs::remove(root() / "usr/local/orvane/bin/mkltfs");
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    find("recheckButton");
    library->clearFaults();
    waitForBackgroundWork();
    pass(10s);
    EXPECT_EQ(row("ltfs")->state(), failed);
    EXPECT_EQ(continued.count(), 0U);
}

TEST_F(PreflightScreen, AManifestChangesTheVerdict)
{
    HttpServer server;
    useServer(Service::manifests, server);
    server.route(kDependenciesRequest, HttpReply::json(dependencyManifest("3.99")));
    attach();
    open();
    find("continueButton");
    EXPECT_EQ(row("fuse")->state(), passedWithWarnings);
    EXPECT_EQ(row("fuse")->remedyLink()->text(), "update available");
}

TEST_F(PreflightScreen, AsksForAnEnclosuresSerialNumber)
{
    HttpServer server;
    useServer(Service::downloads, server);
    open(fakeFacts([](FakeFacts& facts) { facts.attachedEnclosures = {{"Fenmark", "Box"}}; }));
    find("recheckButton");
    click(row("hardware")->remedyLink());
    AlertSheet* alert = findAlert("Fenmark driver missing");
    QTest::keyClicks(find("serialField"), "1234");
    EXPECT_FALSE(alert->button(0)->isEnabled());
    QTest::keyClicks(find("serialField"), "5X");
    saveScreenshot(alert, "preflight-serial");
    clickButton("Download");

    waitFor("the download",
            [&] { return !server.requests("GET /external/orvane/hba/areca").isEmpty(); });
    EXPECT_EQ(SerialCacheHandler().requestSerialFromCache(), 12345);
    EXPECT_EQ(row("hardware")->remedyLink()->text(), "Open installer");
}

TEST_F(PreflightScreen, TheKeySequencePassesEverything)
{
    const LogSpy log;
    const auto type = [&](const std::string& keys) {
        for (const char key : keys)
            QTest::keyClick(window.windowHandle(), key);
        serveMainQueue();
    };
    open();
    find("recheckButton");
    type("sspool");
    EXPECT_FALSE(log.contains("Cheat code"));
    type("spool");
    pass(600ms);
    EXPECT_TRUE(log.contains("Cheat code"));
    EXPECT_EQ(continued.count(), 1U);
}

TEST_F(PreflightScreen, AStyledButtonIsPaddedAndLightsUp)
{
    QVLSTyledHoverButton button("Go");
    EXPECT_EQ(button.sizeHint(), QVLHoverButton("Go").sizeHint() + QSize(12, 5));
    const auto background = [&] { return button.grab().toImage().pixelColor(4, 12); };
    EXPECT_EQ(background(), QColor(41, 46, 53));
    button.setDown(true);
    EXPECT_EQ(background().rgb(), button.palette().color(QPalette::Highlight).rgb());
}

struct Breakage {
    std::string name;
    void (*damage)(PreflightScreen&);
    void (*repair)(PreflightScreen&);
    QString row;
    QString message;
    QString advice; ///< A text in the sheet behind the link; empty where there is no link.
    QString command;
};

const fs::path kAdapterDriver = "sys/bus/pci/devices/0000:01:00.0/driver";
const fs::path kHiddenDrive = "sys/bus/scsi/devices/1:0:9:0";
const fs::path kTools = "usr/local/orvane/bin";

const Breakage kBreakages[] = {
    {"NodeDenied", [](auto& t) { t.library->setAccessDenied(0, true); },
     [](auto& t) { t.library->setAccessDenied(0, false); }, "hardware", "No access to /dev/sg1,",
     "log in again", "sudo usermod -aG tape $USER"},
    {"GenericDriverMissing",
     [](auto& t) {
         t.library->unplugDrive();
         writeFile(t.root() / kHiddenDrive / "type", "1\n");
     },
     [](auto& t) {
         fs::remove_all(t.root() / kHiddenDrive);
         t.library->plugDrive();
     },
     "hardware", "SCSI generic driver not loaded,", "found a tape drive", "sudo modprobe sg"},
    {"DriveOff", [](auto& t) { t.library->unplugDrive(); }, [](auto& t) { t.library->plugDrive(); },
     "hardware", "Turn on LTO drive"},
    {"AdapterUnbound",
     [](auto& t) {
         t.library->unplugDrive();
         t.setAside(t.root() / kAdapterDriver);
     },
     [](auto& t) {
         t.putBack(t.root() / kAdapterDriver);
         t.library->plugDrive();
     },
     "hardware", "HBA driver not loaded,", "has no driver",
     "sudo modprobe pci:v00001000d00000097sv00001000sd00000097bc01sc07i00"},
    {"NoFuseHelper", [](auto& t) { t.setAside(t.programs / "fusermount3"); },
     [](auto& t) { t.putBack(t.programs / "fusermount3"); }, "fuse", "Not installed,",
     "fusermount3", "sudo apt install fuse3"},
    {"FuseDeviceDenied",
     [](auto& t) {
         t.setAside(t.root() / "dev/fuse");
         ASSERT_TRUE(succeeded(writeFileAtomically(t.root() / "dev/fuse", "", 0)));
     },
     [](auto& t) { t.putBack(t.root() / "dev/fuse"); }, "fuse", "Installed,", "/dev/fuse",
     "sudo chmod 0666 /dev/fuse"},
    {"NoMkltfs", [](auto& t) { t.setAside(t.root() / kTools / "mkltfs"); },
     [](auto& t) { t.putBack(t.root() / kTools / "mkltfs"); }, "ltfs", "Not installed,",
     "Not found: mkltfs."},
    {"LTFSCannotLoad",
     [](auto& t) {
         t.library->inject(sim::ToolFault{
             .tool = sim::Tool::Version,
             .line =
                 "ltfs: error while loading shared libraries: libfuse.so.2: cannot open shared object file",
             .exitStatus = 127,
             .count = 100});
     },
     [](auto& t) { t.library->clearFaults(); }, "fuse", "Files not found,", "libfuse.so.2",
     "sudo apt install libfuse2"},
};

class SingleBreakage : public PreflightScreen, public testing::WithParamInterface<Breakage> {};

TEST_P(SingleBreakage, StopsOnItsRowUntilItIsRepaired)
{
    const Breakage& breakage = GetParam();
    attach();
    const OrdinaryFileAccess notAsRoot;
    breakage.damage(*this);
    open();
    QWidget* recheck = find("recheckButton");
    EXPECT_EQ(row(breakage.row)->state(), failed);
    EXPECT_EQ(row(breakage.row)->message(), breakage.message);
    saveScreenshot(&window, "preflight-" + QString::fromStdString(breakage.name));

    if (!breakage.advice.isEmpty()) {
        click(row(breakage.row)->remedyLink());
        EXPECT_TRUE(showsText(breakage.advice, findAlert()));
        saveScreenshot(findAlert(), "advice-" + QString::fromStdString(breakage.name));
        QGuiApplication::clipboard()->clear();
        click(findAlert()->button(0));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), breakage.command);
    }
    EXPECT_EQ(deviceListRequests.count(), 0U);

    find("recheckButton");
    breakage.repair(*this);
    static_cast<QAbstractButton*>(recheck)->click();
    find("continueButton");
    EXPECT_EQ(row(breakage.row)->state(), passed);
}

INSTANTIATE_TEST_SUITE_P(Preflight, SingleBreakage, testing::ValuesIn(kBreakages),
                         [](const auto& test) { return test.param.name; });

} // namespace
} // namespace orvane::test
