#include "VDQNetworking/Network.h"

#include "tests/support/HeldLookups.h"
#include "tests/support/HttpServer.h"
#include "tests/support/Testing.h"

#include <QJsonArray>

#include <cmath>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;

struct Greeting {
    QString text;

    static std::optional<Greeting> fromJSON(const QJsonValue& json)
    {
        return json.isString() ? std::optional(Greeting{json.toString()}) : std::nullopt;
    }
};

template <typename Value>
QString outcomeOf(const RequestResult<Value>& result)
{
    return result ? "success" : result.error().errorDescription();
}

class NetworkTest : public testing::Test {
protected:
    QString get(const QUrl& base)
    {
        return outcomeOf(network.send(Request<Greeting>::get(base, "greeting")).get());
    }

    QString getAnsweredWith(const HttpReply& reply)
    {
        server.route("*", reply);
        return get(server.url());
    }

    HttpServer server;
    Network network{"Agent-1"};
};

TEST(RequestTest, AppendsThePathAfterOneSlashAndEncodesIt)
{
    for (const char* base : {"https://host.test/api/2.0", "https://host.test/api/2.0/"}) {
        EXPECT_EQ(Request<EmptyValue>::get(QUrl(base), "clients/a b?#%41").url().toEncoded(),
                  "https://host.test/api/2.0/clients/a%20b%3F%23%2541");
    }
}

TEST(RequestTest, EncodesBareValuesAndGivesUpOnNumbersThatAreNotFinite)
{
    const std::pair<QJsonValue, QByteArray> cases[] = {
        {bytesToJSON({}), "\"\""},
        {bytesToJSON("\xff"), "\"/w==\""},
        {QJsonObject{{"size", qint64(9'007'199'254'740'993)}}, R"({"size":9007199254740993})"},
        {QJsonObject{{"list", QJsonArray{1, NAN}}}, ""},
        {INFINITY, ""},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(Request<EmptyValue>::post({}, "", body).method(), HTTPMethod::post(expected));
}

TEST_F(NetworkTest, MapsEachStatusToItsResult)
{
    const std::pair<int, const char*> cases[] = {
        {200, "success"},
        {201, "success"},
        {299, "success"},
        {300, "Unexpected status code: 300"},
        {400, "Unexpected status code: 400"},
        {401, "Unauthorized"},
        {403, "Unexpected status code: 403"},
        {404, "Unexpected status code: 404"},
        {408, "Request timeout"},
        {409, "Unexpected status code: 409"},
        {422, "Unprocessable Content"},
        {429, "Too many requests received"},
        {500, "Unexpected status code: 500"},
        {502, "Bad gateway"},
        {503, "Service unavailable"},
        {504, "Gateway timeout"},
        {599, "Unexpected status code: 599"},
    };
    for (const auto& [status, outcome] : cases)
        EXPECT_EQ(getAnsweredWith(HttpReply::json({{"data", "hi"}, {"more", 1}}, status)), outcome);
    EXPECT_EQ(server.requests().size(), std::ssize(cases));

    EXPECT_EQ(getAnsweredWith(
                  HttpReply::withStatus(401).withHeader("WWW-Authenticate", "Basic realm=\"x\"")),
              "Unauthorized");
}

TEST_F(NetworkTest, OnlyARequestThatExpectsAValueMindsTheBody)
{
    for (const char* body : {"", "<html>", R"("hi")", R"({"text":"hi"})", R"({"data":1})"}) {
        EXPECT_EQ(getAnsweredWith(HttpReply::ok(body)), "Failed decoding the response") << body;
        EXPECT_TRUE(network.send(Request<EmptyValue>::deletion(server.url(), "x")).get()) << body;
    }
    EXPECT_EQ(getAnsweredWith(HttpReply::withStatus(204)), "Failed decoding the response");
    EXPECT_TRUE(network.send(Request<EmptyValue>::deletion(server.url(), "x")).get());
}

TEST_F(NetworkTest, SendsTheFixedHeadersOverTheRequestsOwnAndKeepsCookies)
{
    server.route("*", HttpReply::ok().withHeader("Set-Cookie", "session=7"));
    const Request<EmptyValue> first(server.url(), "a", HTTPMethod::patch("{}"),
                                    HTTPCall::ContentFormat::json,
                                    {{"user-agent", "x"}, {"ACCEPT", "y"}, {"X-Extra", "z"}});
    ASSERT_TRUE(network.send(first).get());
    ASSERT_TRUE(network.send(Request<EmptyValue>::get(server.url(), "b")).get());

    EXPECT_THAT(server.requestLines(), ElementsAre("PATCH /a", "GET /b"));
    const QList<HttpRequest> requests = server.requests();
    for (const HttpRequest& request : requests) {
        EXPECT_EQ(request.header("User-Agent"), "Agent-1");
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
    }
    EXPECT_EQ(requests[0].header("X-Extra"), "z");
    EXPECT_EQ(requests[0].body, "{}");
    EXPECT_EQ(requests[1].header("Cookie"), "session=7");
}

TEST_F(NetworkTest, AFailedStatusStillHandsOverItsHeaders)
{
    server.route("*", HttpReply::withStatus(429).withHeader("X-RateLimit-Limit", "30"));
    std::promise<std::optional<HTTPResponse>> response;
    network.send(Request<EmptyValue>::get(server.url(), "x"),
                 [&](const auto& answer, const auto&) { response.set_value(answer); });
    EXPECT_EQ(response.get_future().get().value().header("x-ratelimit-limit"), "30");
}

TEST_F(NetworkTest, AnAnswerThatDoesNotArriveWholeIsATransportError)
{
    const QUrl deadAddress = HttpServer().url();
    for (const QString& outcome : {get(deadAddress), getAnsweredWith(HttpReply::dropped()),
                                   getAnsweredWith(HttpReply::truncated(R"({"data":"hi"})"))})
        EXPECT_TRUE(outcome.startsWith("Request error. ")) << outcome.toStdString();

    server.route("*", HttpReply::silence());
    Network impatient("Agent-1", 100ms);
    EXPECT_EQ(outcomeOf(impatient.send(Request<EmptyValue>::get(server.url(), "x")).get()),
              "Request error. The request timed out.");
}

TEST_F(NetworkTest, BytesThatTrickleKeepARequestGoingUntilItsTenMinutesAreUp)
{
    // A byte every two seconds, against a minute of silence.
    Clock::setRate(200);
    server.route("*", HttpReply::trickled(100'000, 10ms));
    const Clock::TimePoint start = Clock::now();
    auto result = network.send(Request<EmptyValue>::get(server.url(), "x"));
    ASSERT_TRUE(waitUntil([&] { return result.wait_for(0s) == std::future_status::ready; }, 30s));
    EXPECT_EQ(outcomeOf(result.get()), "Request error. The request timed out.");
    EXPECT_GE(Clock::now() - start, Network::kLongestRequest);
}

TEST_F(NetworkTest, AnAnswerLargerThanTheLimitFailsTheRequest)
{
    const QByteArray largest(Network::kLargestAnswer, 'x');
    const auto outcome = [&](const HttpReply& reply) {
        server.route("*", reply);
        return outcomeOf(network.send(Request<EmptyValue>::get(server.url(), "x")).get());
    };
    EXPECT_EQ(outcome(HttpReply::ok(largest)), "success");
    EXPECT_EQ(outcome(HttpReply::unannounced(largest)), "success");
    for (const HttpReply& reply :
         {HttpReply::ok(largest + 'x'), HttpReply::unannounced(largest + 'x')})
        EXPECT_EQ(outcome(reply), "Request error. The answer is larger than 4 MiB.");
}

TEST_F(NetworkTest, HoldsNoMoreOfAnEndlessAnswerOrHeadThanItsLimits)
{
    // What the loopback connection's buffers in both directions can hold besides.
    constexpr qint64 kInFlight = 16 * kMebibyte;
    // The body as it grows and the larger copy that it moves into, and what a memory checker
    // keeps of them.
    constexpr qint64 kBody = 8 * Network::kLargestAnswer;
    constexpr qint64 kHead = 8 * kMebibyte;
    const char* larger = "Request error. The answer is larger than 4 MiB.";
    const char* longHead = "Request error. The head of the answer is larger than 64 KiB.";
    const struct {
        HttpReply reply;
        const char* outcome;
        qint64 mostHeld;
    } cases[] = {
        {HttpReply::endless(qint64(1) << 30), larger, kHead},
        {HttpReply::endless(std::nullopt), larger, kBody},
        {HttpReply::endless(std::nullopt).withHeader("Transfer-Encoding", "chunked"), larger,
         kBody},
        {HttpReply::endlessChunkExtension(), larger, kBody},
        {HttpReply::endlessHead("X-Endless: " + QByteArray(1000, 'h')), longHead, kHead},
        {HttpReply::endlessHead("X-Line: h\r\n"), longHead, kHead},
    };
    // What the first request sets up is no part of any answer.
    ASSERT_EQ(getAnsweredWith(HttpReply::json({{"data", "hi"}})), "success");
    for (const auto& [reply, outcome, mostHeld] : cases) {
        HttpServer endless;
        endless.route("*", reply);
        QString answer;
        const qint64 growth = peakMemoryGrowthOf([&] { answer = get(endless.url()); });
        EXPECT_EQ(answer, outcome);
        EXPECT_LT(endless.bytesSent(), Network::kLargestAnswer + kInFlight) << outcome;
        EXPECT_LT(growth, mostHeld) << outcome;
    }
}

TEST_F(NetworkTest, AnAnswerThatCannotBeReadWholeFailsWithItsReason)
{
    const QByteArray data = R"({"data":"hi"})";
    const std::pair<HttpReply, const char*> cases[] = {
        {HttpReply::ok("\x1f\x8b" + QByteArray(18, 'g')).withHeader("Content-Encoding", "gzip"),
         "The answer could not be read: it came compressed (gzip)."},
        {HttpReply::ok(gzipped(QByteArray(20 * kMebibyte, '\0')))
             .withHeader("Content-Encoding", "gzip"),
         "The answer could not be read: it came compressed (gzip)."},
        {HttpReply::ok(gzipped(data)).withHeader("Content-Encoding", "GZIP"),
         "The answer could not be read: it came compressed (gzip)."},
        {HttpReply::chunked("5\r\n{\"dat\r\nzz\r\na\":\"hi\"}\r\n0\r\n\r\n"),
         "The answer could not be read: one of its chunks is damaged."},
        {HttpReply::chunked("5\r\n{\"dat\r\n8\r\na\":\"hi\"}\r\n"),
         "The connection broke off before the answer was whole."},
        {HttpReply::chunked("5\r\n{\"dat\r\n8\r\na\":\""),
         "The connection broke off before the answer was whole."},
        {HttpReply::truncated(data), "The connection broke off before the answer was whole."},
        {HttpReply::unannounced(data + R"({"data":"ho"})")
             .withHeader("Content-Length", "26")
             .withHeader("Content-Length", "13"),
         "The answer could not be read: it announces two different lengths."},
        {HttpReply::chunked("5\r\n{\"dat\r\n8\r\na\":\"hi\"}\r\n0\r\n\r\n")
             .withHeader("Content-Length", "13"),
         "The answer could not be read: it announces both a length and a transfer coding."},
    };
    for (const auto& [reply, reason] : cases)
        EXPECT_EQ(getAnsweredWith(reply), QString("Request error. ") + reason) << reason;
    for (const HttpRequest& request : server.requests())
        EXPECT_EQ(request.header("Accept-Encoding"), "identity");
    EXPECT_EQ(getAnsweredWith(HttpReply::ok(data).withHeader("Content-Encoding", "identity")),
              "success");
    EXPECT_EQ(getAnsweredWith(HttpReply::chunked("5\r\n{\"dat\r\n8;x=y\r\na\":\"hi\"}\r\n0\r\n"
                                                 "X-Trailer: 1\r\n\r\n")),
              "success");
}

TEST_F(NetworkTest, GoesNowhereInTheClearNotEvenWhenRedirected)
{
    EXPECT_EQ(get({}), "Request error. No service is configured.");
    EXPECT_EQ(get(QUrl("http://host.invalid")), "Request error. The address is not secure.");
    const auto redirect = [](const QByteArray& target) {
        return HttpReply::withStatus(307).withHeader("Location", target);
    };
    EXPECT_EQ(getAnsweredWith(redirect("http://host.invalid/")),
              "Request error. The service redirected the request to http://host.invalid/, which is "
              "not followed: it is not a secure address.");

    server.script("GET /greeting", redirect("/moved"));
    EXPECT_EQ(getAnsweredWith(HttpReply::json({{"data", "hi"}})), "success");
}

TEST_F(NetworkTest, ARedirectToAnotherAddressOfThisComputerIsRefusedBeforeAnyConnection)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(0x7f000002);
    socklen_t size = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    ASSERT_EQ(::bind(listener, generic, size), 0) << strerror(errno);
    ASSERT_EQ(::listen(listener, SOMAXCONN), 0);
    ASSERT_EQ(::getsockname(listener, generic, &size), 0);
    const QByteArray target = "https://127.0.0.2:" + QByteArray::number(ntohs(address.sin_port));

    EXPECT_EQ(getAnsweredWith(HttpReply::withStatus(302).withHeader("Location", target + "/")),
              "Request error. The service redirected the request to " + target
                  + "/, which is not followed: it leads to this computer or its network.");
    EXPECT_EQ(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC), -1);
    EXPECT_EQ(errno, EAGAIN);
    ::close(listener);
}

TEST_F(NetworkTest, DestructionEndsARequestInFlightAtOnceEvenWhileItsNameIsLookedUp)
{
    server.route("*", HttpReply::silence());
    const std::pair<QUrl, std::function<bool()>> cases[] = {
        {server.url(), [&] { return !server.requests().isEmpty(); }},
        {QUrl("https://" + HeldLookups::name("connect")),
         [pending = HeldLookups::pending()] { return HeldLookups::pending() > pending; }},
    };
    for (const auto& [url, isUnderWay] : cases) {
        auto shortLived = std::make_unique<Network>();
        auto result = shortLived->send(Request<EmptyValue>::get(url, "x"));
        ASSERT_TRUE(waitUntil(isUnderWay));

        shortLived.reset();
        // With the lookup still held: the end did not wait for it.
        EXPECT_TRUE(isUnderWay());
        ASSERT_EQ(result.wait_for(0s), std::future_status::ready);
        EXPECT_EQ(outcomeOf(result.get()), "Request error. Cancelled.");
    }
    HeldLookups::release();
}

TEST(UserAgentTest, MarksWhatIsUnknown)
{
    QCoreApplication::setApplicationName("Orvane");
    QCoreApplication::setApplicationVersion("");
    EXPECT_TRUE(Networking::defaultUserAgent().startsWith("Orvane-macOS-?\?-"));
}

} // namespace
} // namespace orvane::test
