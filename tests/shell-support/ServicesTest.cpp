#include "app/shell/crashes/CrashReporter.h"
#include "app/shell/support/AboutWindowController.h"
#include "app/shell/support/QVIFeedbackController.h"
#include "app/shell/updates/ORVUpdateController.h"
#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/HttpClient.h"
#include "platform/Program.h"
#include "tests/shell-support/SupportFixture.h"

#include <sys/prctl.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QByteArray item(const QString& version, const QString& link = "https://example.org/get")
{
    return QString("<item><title>News</title><version>%1</version><link>%2</link></item>")
        .arg(version, link)
        .toUtf8();
}

HttpReply feed(const QByteArray& items)
{
    return HttpReply::ok("<rss><channel>" + items + "</channel></rss>");
}

/// `body` in two chunks, then `end`: the last chunk and the trailer, or whatever stands there.
HttpReply chunked(const QByteArray& body, const QByteArray& end)
{
    const qsizetype half = body.size() / 2;
    const auto chunk = [](const QByteArray& bytes) {
        return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
    };
    return HttpReply::chunked(chunk(body.left(half)) + chunk(body.mid(half)) + end);
}

class Updates : public SupportFixture {};

TEST(UpdateFeed, OrdersVersionsByNumberAndThenByChannel)
{
    const QStringList ascending{"1.9", "1.10a2", "1.10a10", "1.10b1", "1.10", "1.10.1", "2"};
    for (qsizetype first = 0; first < ascending.size(); ++first) {
        for (qsizetype second = 0; second < ascending.size(); ++second)
            EXPECT_EQ(isOlderVersion(ascending[first], ascending[second]), first < second);
    }
    EXPECT_FALSE(isOlderVersion("2", "2.0.0"));
}

TEST(UpdateFeed, OffersOnlyASecurePageElsewhere)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/99", true},
        {"https://93.184.215.14/99", true},
        {"https://[2606:2800:21f:cb07::1]/99", true},
        {"http://example.org/99", false},
        {"http://127.0.0.1:631/admin?x=1", false},
        {"https://127.0.0.1:631/admin", false},
        {"https://127.1/", false},
        {"https://2130706433/", false},
        {"https://0x7f000001/", false},
        {"https://0.0.0.0/", false},
        {"https://localhost/", false},
        {"https://LocalHost./", false},
        {"https://printer.localhost/", false},
        {"https://[::1]/", false},
        {"https://[::ffff:127.0.0.1]/", false},
        {"https://[::]/", false},
        {"https://10.1.2.3/", false},
        {"https://172.20.0.1/", false},
        {"https://192.168.1.1/", false},
        {"https://169.254.169.254/latest/meta-data", false},
        {"https://100.64.0.1/", false},
        {"https://[fe80::1]/", false},
        {"https://[fd12:3456::1]/", false},
        {"https://224.0.0.1/", false},
        {"https://255.255.255.255/", false},
        {"https://router/", false},
        {"https://nas.local/", false},
        {"https://router.home.arpa/", false},
        {"https://build.internal/", false},
        {"https://[::127.0.0.1]/", false},
        {"https://[::7f00:1]/", false},
        {"https://[::ffff:0:7f00:1]/", false},
        {"https://[64:ff9b::7f00:1]/", false},
        {"https://[64:ff9b::a00:1]/", false},
        {"https://[64:ff9b:1::1]/", false},
        {"https://[2002:7f00:1::]/", false},
        {"https://[2002:c0a8:101::1]/", false},
        {"https://[fec0::1]/", false},
        {"https://[2001:db8::1]/", false},
        {"https://[2001:2::1]/", false},
        {"https://198.18.0.1/", false},
        {"https://198.19.255.254/", false},
        {"https://192.0.0.1/", false},
        {"https://192.0.2.1/", false},
        {"https://198.51.100.1/", false},
        {"https://203.0.113.1/", false},
        {"https://[64:ff9b::5db8:d70e]/99", true},
        {"https://[2002:5db8:d70e::1]/99", true},
        {"https://198.20.0.1/99", true},
    };
    for (const auto& [link, isOffered] : cases)
        EXPECT_EQ(newestReleaseIn("<rss>" + item("99", link) + "</rss>").has_value(), isOffered)
            << link;
}

TEST_F(Updates, EachChannelHasItsFeed)
{
    serve(Service::updates);
    for (const auto& [version, name] : {std::pair("2.5", "orvane-prod.xml"),
                                        {"2.5b1", "orvane-prod-beta.xml"},
                                        {"2.5ab", "orvane-prod-alpha.xml"}})
        EXPECT_EQ(ORVUpdateController(version).appcastURL()->fileName(), name);
}

TEST_F(Updates, ACheckSaysUpToDateOrWhyItFailed)
{
    commands->checkForUpdates();
    EXPECT_TRUE(showsText("No update service is set up.", findAlert("could not check")));
    clickButton("OK");

    serve(Service::updates);
    const std::pair<HttpReply, const char*> cases[] = {
        {feed(item("0.1") + item(program::version())), "There is no newer version"},
        {HttpReply::withStatus(404), "answered 404"},
        {HttpReply::ok("<html>Sign in to this network</html>"), "could not be read"},
        {HttpReply::ok("<rss>" + item("0.1") + "<item"), "could not be read"},
        {feed(item("99", "file:///bin/sh")), "could not be read"},
        {feed(item("99", server.url("/admin?x=1").toString())), "could not be read"},
        {HttpReply::ok(QByteArray(GXURLSessionController::kLargestAnswer + 1, ' ')),
         "larger than 1 MiB"},
        {HttpReply::endless(std::nullopt), "larger than 1 MiB"},
        {HttpReply::endless(qint64(1) << 30), "larger than 1 MiB"},
        {HttpReply::endlessChunkExtension(), "larger than 1 MiB"},
        {HttpReply::ok("\x1f\x8b" + QByteArray(18, 'g')).withHeader("Content-Encoding", "gzip"),
         "The answer could not be read: it came compressed (gzip)."},
        {HttpReply::ok(gzipped(QByteArray(20 * kMebibyte, '\0')))
             .withHeader("Content-Encoding", "gzip"),
         "The answer could not be read: it came compressed (gzip)."},
        {chunked(feed(item("0.1")).body, "0\r\n\r\n"), "There is no newer version"},
        {chunked(feed(item("0.1")).body, "zz\r\n"),
         "The answer could not be read: one of its chunks is damaged."},
        {chunked(feed(item("0.1")).body, ""),
         "The connection broke off before the answer was whole."},
        {HttpReply::chunked("400\r\n" + feed(item("0.1")).body),
         "The connection broke off before the answer was whole."},
        {HttpReply::truncated(feed(item("0.1")).body),
         "The connection broke off before the answer was whole."},
        {feed(item("0.1")).withHeader("Content-Length", "45"),
         "The answer could not be read: it announces two different lengths."},
        {chunked(feed(item("0.1")).body, "0\r\n\r\n").withHeader("Content-Length", "45"),
         "The answer could not be read: it announces both a length and a transfer coding."},
        {HttpReply::endlessHead("X-Endless: " + QByteArray(1000, 'h')),
         "The head of the answer is larger than 64 KiB."},
        {HttpReply::endlessHead("X-Line: h\r\n"), "The head of the answer is larger than 64 KiB."},
        {HttpReply::withStatus(302).withHeader("Location", "http://127.0.0.2/feed"),
         "The service redirected the request to http://127.0.0.2/feed, which is not followed: it "
         "is not a secure address."},
        {HttpReply::withStatus(302).withHeader("Location", "https://169.254.169.254/"),
         "The service redirected the request to https://169.254.169.254/, which is not followed: "
         "it leads to this computer or its network."},
    };
    for (const auto& [answer, text] : cases) {
        server.route("GET *", answer);
        const qint64 sentBefore = server.bytesSent();
        commands->checkForUpdates();
        EXPECT_TRUE(showsText(text, findAlert())) << text;
        clickButton("OK");
        // Besides what the limits allow, only what the loopback connection's buffers can hold.
        EXPECT_LT(server.bytesSent() - sentBefore,
                  largestConnection(GXURLSessionController::kLargestAnswer) + 16 * kMebibyte)
            << text;
    }
    EXPECT_THAT(desktop.opened(), IsEmpty());
}

TEST_F(Updates, TheNewestVersionsPageIsOffered)
{
    serve(Service::updates);
    server.route("GET *", HttpReply::withStatus(302).withHeader("Location", "/moved"));
    server.route("GET /moved", feed(item("98") + item("99", "https://example.org/99") + item("9")));
    commands->checkForUpdates();
    saveScreenshot(findAlert("Orvane 99 is available."), "update");
    clickButton("Open Download Page");
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened().empty(); }));
    EXPECT_THAT(desktop.opened(), ElementsAre("https://example.org/99"));
}

class Feedback : public SupportFixture {};

TEST_F(Feedback, OpensADraftWithItsTextsIntactOnceThereIsAnAddress)
{
    commands->showFeedbackDialog();
    clickButton("OK", findAlert("nowhere to send feedback"));

    setSupportAddress();
    commands->showFeedbackDialog();
    ASSERT_TRUE(waitUntil([&] { return desktop.opened().size() == 1; }));
    QVIFeedbackController::sendEmailToAddress("a@example.org", "R&D = 1+1", "é?#");
    ASSERT_TRUE(waitUntil([&] { return desktop.opened().size() == 2; }));
    EXPECT_THAT(
        desktop.opened(),
        ElementsAre("mailto:help@example.org?subject=Orvane%20feedback&body=Hi%20Orvane%20team%21",
                    "mailto:a@example.org?subject=R%26D%20%3D%201%2B1&body=%C3%A9%3F%23"));
}

class About : public SupportFixture {};

TEST_F(About, ShowsTheVersionAndLeadsToTheProductPage)
{
    serve(Service::productPage, "/orvane");
    commands->showAboutWindow();
    commands->showAboutWindow();
    ASSERT_EQ(findAll<AboutWindowController>().size(), 1);
    EXPECT_TRUE(showsText("Version " + program::version()));
    saveScreenshot(find<AboutWindowController>(), "about");
    clickButton("Visit the Website");
    EXPECT_TRUE(waitUntil([&] { return !desktop.opened().empty(); }));
}

class Crashes : public SupportFixture {
protected:
    /// Ends a copy of this process by the signal, and starts again.
    void crashAndRestart(int signal)
    {
        EXPECT_DEATH((::prctl(PR_SET_DUMPABLE, 0), std::raise(signal)), "");
        restart();
    }

    static std::vector<std::string> reports()
    {
        return listDirectory(CrashReporter::reportsFolder()).value();
    }
};

TEST_F(Crashes, OnlyTheReportsThatTheUserAllowsAreSent)
{
    serve(Service::crashReports, "/crashes");
    server.route("POST /crashes", HttpReply::ok());
    const LogSpy log;

    crashAndRestart(SIGSEGV);
    saveScreenshot(findAlert("Something unexpected happened."), "crash-consent");
    clickButton("Don't Send");
    EXPECT_THAT(reports(), IsEmpty());

    crashAndRestart(SIGABRT);
    clickButton("Send");
    ASSERT_TRUE(waitUntil([&] { return log.contains("Crash report: sent"); }));
    EXPECT_THAT(reports(), IsEmpty());

    ASSERT_EQ(server.requests().size(), 1);
    const QJsonObject sent = server.requests().first().json();
    EXPECT_EQ(sent["user"]["email"].toString(), host::hostName());
    EXPECT_THAT(sent["report"].toString().toStdString(),
                testing::ContainsRegex("Signal: SIGABRT\n\n.*test_support"));
}

TEST_F(Crashes, WithoutAServiceNothingIsAskedOrKept)
{
    crashAndRestart(SIGSEGV);
    EXPECT_TRUE(findAll<Sheet>().isEmpty());
    EXPECT_THAT(reports(), IsEmpty());
}

} // namespace
} // namespace orvane::test
