#include "app/shell/logs/QVLLogWindowController.h"
#include "app/shell/settings/PreferencesWindowController.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/ConnectService.h"
#include "tests/tour/Tour.h"

#include <QPlainTextEdit>

namespace orvane::test {
namespace {

TEST(Tour, Settings)
{
    ConnectService service;
    UserDefaults::standard().setValue(serviceSettingKey(Service::connect),
                                      service.url().toString());
    RunningApp app({});

    app.chooseMenuItem("Settings...");
    auto* settings = find<PreferencesWindowController>();
    show(settings, "50-settings-general", "The settings that shape a transfer");

    clickButton("QVIPreferencesConnect");
    waitForText("100001");
    show(settings, "51-settings-connect", "A connect service on this machine has issued a code");

    clickButton("connectSwitch");
    waitFor("the service to forget this computer",
            [&] { return service.registeredClients().isEmpty(); });
    show(settings, "52-settings-connect-off", "Connect is switched off");
}

TEST(Tour, TransferLogs)
{
    REQUIRE_FUSE();
    const TemporaryFolder disk;
    for (const char* name :
         {"Interview/A001C001.mov", "Interview/A001C002.mov", "Interview/Sound.wav"})
        disk.write(name, randomBytes(500'000));
    RunningApp app(
        {.drives = {{}},
         .cartridges = {
             {.barcode = "SIM001L8", .place = sim::inDrive(), .volumeName = "Shoot 02"}}});

    app.chooseMenuItem("Transfer Logs");
    auto* logs = find<QVLLogWindowController>();
    waitForText("No Transfer Logs");
    show(logs, "53-logs-empty", "Before the first transfer there are no logs");

    app.archive({disk / "Interview"});
    app.waitForTransfers();
    waitFor("the log",
            [] { return find<QPlainTextEdit>("logPreview")->toPlainText().contains("Sound.wav"); });
    show(logs, "54-logs", "The log of an archive appears by itself");
}

} // namespace
} // namespace orvane::test
