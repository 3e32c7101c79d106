#include "app/base/AppNotifications.h"
#include "app/shell/support/QVLSupportViewModel.h"
#include "app/shell/support/QVLSupportWindowController.h"
#include "app/shell/support/SupportAttachments.h"
#include "app/shell/support/SupportSettings.h"
#include "app/shell/support/requests/GXURLSessionController.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "tests/shell-support/SupportFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;

const QByteArray kKey = "key-4f9a07";

std::map<std::string, std::string> unzipped(const QByteArray& bytes)
{
    const std::unique_ptr<archive, decltype(&archive_read_free)> zip(archive_read_new(),
                                                                     &archive_read_free);
    archive_read_support_format_zip(zip.get());
    archive_read_open_memory(zip.get(), bytes.data(), bytes.size());

    std::map<std::string, std::string> files;
    for (archive_entry* entry; archive_read_next_header(zip.get(), &entry) == ARCHIVE_OK;) {
        std::string& content = files[archive_entry_pathname(entry)];
        content.resize(archive_entry_size(entry));
        archive_read_data(zip.get(), content.data(), content.size());
    }
    return files;
}

/// Attachments go by their file names.
QMap<QString, HttpFormField> fieldsOf(const HttpRequest& request)
{
    QMap<QString, HttpFormField> fields;
    for (const HttpFormField& field : request.formFields())
        fields[field.fileName.isEmpty() ? field.name : field.fileName] = field;
    return fields;
}

class Requests : public testing::Test {
protected:
    GXMailMessageOperation mail() const
    {
        return {server.url("/mail"), kKey, "a@example.org", "b@example.org", "Subject", {}, {},
                {{"Key", "value"}}};
    }

    Result<QString> send(const GXMailMessageOperation& operation)
    {
        std::optional<Result<QString>> outcome;
        session.sendMessage(operation, [&](const Result<QString>& result) { outcome = result; });
        waitFor("the mail's outcome", [&] { return outcome.has_value(); });
        return *outcome;
    }

    HttpServer server;
    GXURLSessionController session;
};

TEST_F(Requests, RepliesTellWhatCameBackWithoutJudgingTheStatus)
{
    const char* cut = "The connection broke off before the answer was whole.";
    const struct {
        HttpReply answer;
        const char* error;
        const char* status;
        QVariantMap json;
    } cases[] = {
        {HttpReply::json({{"a", "b"}}, 404), "", "404", {{"a", "b"}}},
        {HttpReply::ok("<html>"), "Data couldn't be serialized (statusCode: 200)", "200", {}},
        {HttpReply::withStatus(500), "No data received (statusCode: 500)", "500", {}},
        {HttpReply::truncated(R"({"a": "b"})"), cut, "0", {}},
        {HttpReply::chunked("4\r\n{\"a\"\r\n6\r\n: \"b\"}\r\n0\r\n\r\n"), "", "200", {{"a", "b"}}},
        {HttpReply::chunked("4\r\n{\"a\"\r\n6\r\n: \"b\"}\r\n"), cut, "0", {}},
        {HttpReply::chunked("4\r\n{\"a\"\r\nzz\r\n: \"b\"}\r\n0\r\n\r\n"),
         "The answer could not be read: one of its chunks is damaged.",
         "0",
         {}},
    };
    for (const auto& [answer, error, status, json] : cases) {
        server.route("PUT /thing", answer);
        QVariantMap reply;
        session.sendURLRequest(
            {"Test", "PUT", server.url("/thing"), {{"X-Own", "1"}}, "tag", QVariantMap{{"n", 1}}},
            [&](const QVariantMap& received) { reply = received; });
        ASSERT_TRUE(waitUntil([&] { return !reply.isEmpty(); }));
        EXPECT_EQ(QVariant(reply),
                  QVariant(QVariantMap{{"Error", error}, {"JSON", json}, {"StatusCode", status}}));
    }
    const HttpRequest request = server.requests().first();
    EXPECT_EQ(request.body, R"({"n":1})");
    EXPECT_EQ(request.header("X-Own"), "1");
    EXPECT_EQ(request.header("X-Gantrix-Cache-Tags"), "tag");
}

TEST_F(Requests, HoldNoMoreOfAnEndlessAnswerThanTheLimitWhileTheMainThreadIsBusy)
{
    server.route("*", HttpReply::endless(std::nullopt));
    const std::pair<const char*, std::function<void(const Work&)>> requests[] = {
        {"a GET",
         [&](const Work& done) {
             session.send(GXRequest{.url = server.url("/feed")}, [=](const auto&) { done(); });
         }},
        {"a PUT",
         [&](const Work& done) {
             session.sendURLRequest({"Test", "PUT", server.url("/thing"), {}, "", QVariantMap{}},
                                    [=](const QVariantMap&) { done(); });
         }},
        {"a mail",
         [&](const Work& done) { session.sendMessage(mail(), [=](const auto&) { done(); }); }},
    };
    for (const auto& [name, send] : requests) {
        const qint64 sentBefore = server.bytesSent();
        bool isDone = false;
        send([&] { isDone = true; });
        ASSERT_TRUE(waitUntil([&] { return server.bytesSent() > sentBefore + (64 << 10); }));
        // Whatever keeps the main thread from the reply meanwhile.
        std::this_thread::sleep_for(500ms);
        waitFor("the request's end", [&] { return isDone; });
        // Besides a read buffer, only what the loopback connection's buffers can hold.
        EXPECT_LT(server.bytesSent() - sentBefore,
                  GXURLSessionController::kLargestAnswer + kReplyReadBuffer + 16 * kMebibyte)
            << name;
    }
}

TEST_F(Requests, TakeTurnsAndASilentOneFailsOnceAfterAMinute)
{
    server.route("*", HttpReply::silence());
    server.route("GET /second", HttpReply::ok());
    session.sendURLRequest({"Forgotten", "GET", server.url("/forgotten")});
    std::vector<bool> outcomes;
    for (const char* path : {"/first", "/second"}) {
        session.send(GXRequest{.url = server.url(path)},
                     [&](const Result<HTTPResponse>& answer) { outcomes.push_back(bool(answer)); });
    }
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    EXPECT_TRUE(server.requests("GET /second").isEmpty());

    Clock::advance(GXURLSessionController::kTimeLimit);
    ASSERT_TRUE(waitUntil([&] { return outcomes.size() >= 2; }));
    EXPECT_THAT(outcomes, ElementsAre(false, true));
}

TEST_F(Requests, AMailThatMayNotGoFailsWithoutARequest)
{
    using Mail = GXMailMessageOperation;
    for (QString Mail::*field : {&Mail::key, &Mail::from, &Mail::to, &Mail::subject}) {
        Mail incomplete = mail();
        (incomplete.*field).clear();
        EXPECT_FALSE(send(incomplete));
    }
    Mail wordless = mail();
    wordless.variables.clear();
    EXPECT_FALSE(send(wordless));
    EXPECT_TRUE(server.requests().isEmpty());

    Mail insecure = mail();
    insecure.domain = "http://mail.invalid/";
    EXPECT_EQ(send(insecure).error().code, int(RequestFault::notSetUp));
}

TEST_F(Requests, AMailIsNotRedirected)
{
    server.route("*", HttpReply::ok("id"));
    server.route("POST /mail", HttpReply::withStatus(302).withHeader("Location", "/elsewhere"));
    const auto sent = send(mail());
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.error().description,
              "The service redirected the request to " + server.url("/elsewhere").toString()
                  + ", which is not followed: what the request carries goes only where it was "
                    "sent.");
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(Requests, AMailWhoseAnswerIsFramedTwiceOverFails)
{
    const std::pair<HttpReply, const char*> cases[] = {
        {HttpReply::ok(R"({"id": "sent"})").withHeader("Content-Length", "9"),
         "The answer could not be read: it announces two different lengths."},
        {HttpReply::chunked("e\r\n{\"id\": \"sent\"}\r\n0\r\n\r\n")
             .withHeader("Content-Length", "14"),
         "The answer could not be read: it announces both a length and a transfer coding."},
    };
    for (const auto& [answer, reason] : cases) {
        server.route("POST /mail", answer);
        const auto sent = send(mail());
        ASSERT_FALSE(sent) << reason;
        EXPECT_EQ(sent.error().description, reason);
    }
    server.route("POST /mail",
                 HttpReply::ok(R"({"id": "sent"})").withHeader("Content-Length", "14"));
    EXPECT_EQ(send(mail()).value_or(""), "sent");
}

TEST_F(Requests, AMailCarriesOnlyFilledFilesOfTheAllowedTypes)
{
    const TemporaryFolder folder;
    GXMailMessageOperation message = mail();
    message.subject = "One\r\nBcc: two";
    message.variables = {{"A key that is longer than the column", "value"}};
    message.attachmentPaths = {folder.write("a.txt", "x"),     folder.write("b.tar.gz", "x"),
                               folder.write("empty.log"),      folder.write("c.pdf", "x"),
                               folder.write("upper.TXT", "x"), folder / "missing.txt"};
    server.route("POST /mail", HttpReply::json({{"id", "<1@example.org>"}}));
    EXPECT_EQ(send(message), "<1@example.org>");

    const auto fields = fieldsOf(server.requests().first());
    EXPECT_THAT(fields.keys(),
                ElementsAre("a.txt", "b.tar.gz", "from", "reply-to", "subject", "text", "to"));
    EXPECT_EQ(fields["a.txt"].contentType, "text/plain");
    EXPECT_EQ(fields["b.tar.gz"].contentType, "multipart/form-data");
    EXPECT_EQ(fields["subject"].content, "One  Bcc: two");
    EXPECT_EQ(fields["text"].content, "A key that is longer thanvalue");
}

TEST(SupportViewModel, AcceptsOnlyWholeAddresses)
{
    for (const char* address : {"a@b.nl", "a+b%c@d-e.f.abcdefghi"})
        EXPECT_TRUE(QVLSupportViewModel::isValidUserEmail(address)) << address;
    for (const char* address : {"a@b.n", "a@b.abcdefghij", " a@b.nl", "a@b.nl ", "a@b.nl\n", ""})
        EXPECT_FALSE(QVLSupportViewModel::isValidUserEmail(address)) << address;
}

TEST(SupportViewModel, FillsInForWhatIsMissingAndKeepsTheLastValidTexts)
{
    EXPECT_EQ(QVLSupportViewModel({}).formatSubjectLineFromUserSettings(), "User Support Request");

    QVLSupportViewModel model({{kBuildNumberKey, "7"},
                               {kSystemVersionKey, "Debian"},
                               {kSupportUserInfoKey, QVariantMap()}});
    model.setUserName("");
    model.setUserEmail("ada@example.org");
    model.setUserEmail("ada@");
    model.setUserDescription("50%1");
    EXPECT_EQ(model.formatSubjectLineFromUserSettings(), "empty, errorCode = -1");
    EXPECT_EQ(model.formatBodyFromUserSettings(),
              "\nOrvane (not found in user settings) (b7)\nLinux Debian\n\n"
              "Reply To:     ada@example.org\nUser name:    No Name Provided\nUser message: 50%1");
}

TEST(SupportAttachments, AFailedZipSendsNothingStaleAndSpoilsNoLaterOne)
{
    const TemporaryFolder folder;
    const std::string history = folder.write("$(odd) \"name\"/history.txt", "first");
    const auto zip = [&] {
        return QByteArray::fromStdString(*readFile(writeSupportAttachments(history).back()));
    };
    EXPECT_THAT(unzipped(zip()), ElementsAre(Pair("history.txt", "first")));

    ASSERT_TRUE(succeeded(removeRecursively(history)));
    EXPECT_EQ(zip(), "Device Not Found\n");

    writeFile(history, "second");
    EXPECT_THAT(unzipped(zip()), ElementsAre(Pair("history.txt", "second")));
}

class SupportRequest : public SupportFixture {
protected:
    SupportRequest()
    {
        setSupportAddress();
        serve(Service::mail, "/mail");
        UserDefaults::standard().setValue("MailServiceKey", QString(kKey));
        server.route("POST /mail", HttpReply::ok("queued"));
    }

    static QWidget* fillIn()
    {
        QWidget* window = find<QVLSupportWindowController>();
        QTest::keyClicks(find<QLineEdit>("emailTextField"), "ada@example.org");
        QTest::keyClicks(find<QPlainTextEdit>("descriptionTextView"), "The tape will not mount.");
        return window;
    }

    static void dismiss(const QString& message) { clickButton("OK", findAlert(message)); }

    LogSpy log;
};

TEST_F(SupportRequest, FromADriveErrorArrivesAsOneMailWithThreeAttachments)
{
    serve(Service::productPage, "/orvane");
    writeFile(places::inSysroot("sys/class/scsi_host/host1/proc_name"), "mpt3sas\n");
    sendLogMessage("the drive complained");
    NotificationCenter::defaultCenter().post(
        QVLNotificationShowSupportVC, {.errorCode = 42, .error = Error{"d", 42, "Mount failed"}});
    auto* send = find<QAbstractButton>("sendButton");
    EXPECT_FALSE(send->isEnabled());
    EXPECT_EQ(find<QLineEdit>("emailTextField")->text(), "") << "no address is known";
    saveScreenshot(find<QVLSupportWindowController>(), "support-request-empty");
    const QPointer form = fillIn();
    click(find("privacyPolicy"));
    click(send);
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_TRUE(showsText("Sending support request..."));
    saveScreenshot(form, "support-request");
    dismiss("Sent!");
    ASSERT_TRUE(waitUntil([&] { return !form && !desktop.opened().empty(); }));
    EXPECT_THAT(desktop.opened(),
                ElementsAre(server.url("/orvane/privacy").toString().toStdString()));

    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest request = server.requests().first();
    const auto fields = fieldsOf(request);
    EXPECT_EQ(request.header("Authorization"), "Bearer " + kKey);
    EXPECT_EQ(fields["subject"].content, "Mount failed, errorCode = 42");
    EXPECT_EQ(fields["to"].content, "help@example.org");
    EXPECT_EQ(fields["reply-to"].content, "ada@example.org");
    EXPECT_TRUE(fields["text"].content.endsWith("User message: The tape will not mount."));
    EXPECT_EQ(fields["ThunderboltDevices.txt"].content, "Device Not Found\n");
    EXPECT_TRUE(fields["SASDevices.txt"].content.contains("proc_name: mpt3sas"));
    EXPECT_THAT(unzipped(fields["ConsoleHistory.zip"].content),
                ElementsAre(Pair("Orvane Console Output.txt", HasSubstr("the drive complained"))));
}

TEST_F(SupportRequest, ARefusalOrSilenceIsAnErrorARetryWorksAndTheKeyStaysSecret)
{
    server.script("*", HttpReply::withStatus(500, "example.org at 127.0.0.1 refuses " + kKey));
    server.script("*", HttpReply::silence());
    commands->contactSupportDialog();
    fillIn();

    clickButton("Send");
    dismiss("Something went wrong");

    clickButton("Send");
    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; }));
    Clock::advance(GXURLSessionController::kTimeLimit);
    dismiss("Something went wrong");

    clickButton("Send");
    dismiss("Sent!");

    const HttpRequest request = server.requests().last();
    EXPECT_FALSE(request.body.contains(kKey));
    EXPECT_THAT(unzipped(fieldsOf(request)["ConsoleHistory.zip"].content),
                ElementsAre(Pair(testing::_, testing::AllOf(HasSubstr("127.0.0.1 refuses"),
                                                            Not(HasSubstr(kKey.toStdString()))))));
    EXPECT_FALSE(log.contains(kKey));
}

TEST_F(SupportRequest, WithoutAKeyItSaysSoAndSendsNothing)
{
    UserDefaults::standard().remove("MailServiceKey");
    commands->contactSupportDialog();
    EXPECT_TRUE(showsText("cannot be sent"));
    saveScreenshot(fillIn(), "support-not-set-up");
    clickButton("Send");
    EXPECT_TRUE(showsText("nothing was sent", findAlert("Something went wrong")));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(SupportRequest, ASendUnderWayOutlivesItsWindow)
{
    commands->contactSupportDialog();
    const QPointer form = fillIn();
    QAbstractButton* cancel = find<QAbstractButton>("cancelButton");
    find<QAbstractButton>("sendButton")->click();
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return !form; }));
    EXPECT_TRUE(log.contains("Received a reply: queued"));
    EXPECT_TRUE(findAll<Sheet>().isEmpty());
}

} // namespace
} // namespace orvane::test
