#include "app/shell/support/AboutWindowController.h"
#include "app/shell/support/QVLSupportWindowController.h"
#include "platform/Services.h"
#include "platform/UserDefaults.h"
#include "tests/support/HttpServer.h"
#include "tests/tour/Tour.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace orvane::test {
namespace {

void setUpServices(HttpServer& server)
{
    UserDefaults& settings = UserDefaults::standard();
    settings.setValue("SupportEmailAddress", "support@example.org");
    settings.setValue("MailServiceKey", "tour");
    settings.setValue(serviceSettingKey(Service::mail), server.url("/mail").toString());
    settings.setValue(serviceSettingKey(Service::updates), server.url().toString());
    server.route("POST /mail", HttpReply::ok("queued"));
    server.route("GET *.xml", HttpReply::ok("<rss><channel><item><version>99.1</version><link>"
                                            "https://example.org/</link></item></channel></rss>"));
}

void askForSupport(RunningApp& app, const HttpServer& server)
{
    app.library.inject(
        sim::ToolFault{.line = "LTFS11027E Cannot mount volume: medium consistency check failed.",
                       .exitStatus = 1});
    app.clickTab(MainTab::retrieve);
    waitForState(app.drive(), QVTLTODriveState::NotMounted);
    app.chooseTileItem("mountMenuItem");
    const QString problem = findAlert()->alert().messageText;
    show(findAlert(), "40-drive-error", "A tape does not mount");
    clickButton("Contact Support...");

    QTest::keyClicks(find<QLineEdit>("emailTextField"), "ada@example.org");
    auto* message = find<QPlainTextEdit>("descriptionTextView");
    message->setFocus();
    QTest::keyClicks(message, "It mounted yesterday.");
    show(find<QVLSupportWindowController>(), "41-support", "Writing to support about it");
    clickButton("Send");
    show(findAlert("Sent!"), "42-support-sent", "The request has been sent");
    clickButton("OK");

    const QList<HttpRequest> mails = server.requests("POST /mail");
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails.first().body.contains(problem.toUtf8() + ", errorCode = "));
    EXPECT_EQ(mails.first().body.count("name=\"attachment\""), 3);
}

TEST(Tour, GettingHelp)
{
    REQUIRE_FUSE();
    HttpServer server;
    setUpServices(server);
    RunningApp app(
        sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Shoot 01"}));
    Clock::setRate(1); // The mail service has a minute.
    askForSupport(app, server);

    app.chooseMenuItem("Console");
    show(find("consoleText")->window(), "43-console", "The console tells what happened");

    app.chooseMenuItem("Check for Updates...");
    show(findAlert("is available"), "44-update", "There is a newer version");
    clickButton("Not Now");

    app.chooseMenuItem("About Orvane");
    show(find<AboutWindowController>(), "45-about", "About Orvane");
}

} // namespace
} // namespace orvane::test
