#include "tests/support/HttpServer.h"

#include "tests/support/Testing.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace orvane::test {
namespace {

TEST(HttpServerTest, CarriesLargeFormsInAndLargeBodiesOut)
{
    const QByteArray large = QByteArray("\r\n--\0\xff\r\n", 8).repeated(1 << 20);
    HttpServer server;
    server.route("POST /messages", HttpReply::ok(large));

    QHttpPart subject;
    subject.setRawHeader("Content-Disposition", R"(form-data; name="subject")");
    subject.setBody("Help");
    QHttpPart attachment;
    attachment.setRawHeader("Content-Disposition", R"(form-data; filename="a b.zip"; name=file)");
    attachment.setBody(large);
    QHttpMultiPart form(QHttpMultiPart::FormDataType);
    form.append(subject);
    form.append(attachment);
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.post(QNetworkRequest(server.url("/messages?to=a")), &form);
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));

    EXPECT_TRUE(reply->readAll() == large);
    const HttpRequest request = server.requests().at(0);
    EXPECT_EQ(request.query.queryItemValue("to"), "a");
    const QList<HttpFormField> fields = request.formFields();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].content, "Help");
    EXPECT_EQ(fields[1].name, "file");
    EXPECT_EQ(fields[1].fileName, "a b.zip");
    EXPECT_TRUE(fields[1].content == large);
}

} // namespace
} // namespace orvane::test
