#include "app/shell/LaunchMessage.h"
#include "app/shell/SingleInstance.h"
#include "app/urls/DriveRequestController.h"
#include "app/urls/QVLURLSchemeErrorReporter.h"
#include "app/urls/URLSchemeController.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tests/support/Testing.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>

#include <random>

namespace orvane::test {
namespace {

/// The three controllers, with an application that only notes what is asked of it.
class Commands : public testing::Test {
protected:
    /// What was done, posted and logged, with " ; " between the entries.
    QByteArray outcomeOf(const QByteArray& url)
    {
        m_events.clear();
        bool isHandled = false;
        m_controller.handleWithURL(url, [&] { isHandled = true; });
        EXPECT_TRUE(m_events.isEmpty());
        QCoreApplication::processEvents();
        EXPECT_TRUE(waitUntil([&] { return isHandled; }));
        return m_events.join(" ; ");
    }

    void expectOutcomes(std::initializer_list<std::pair<const char*, const char*>> cases)
    {
        for (const auto& [url, outcome] : cases)
            EXPECT_EQ(outcomeOf(url).toStdString(), outcome) << url;
    }

    bool isWindowVisible = true;
    std::vector<DriveSnapshotting> drives;

private:
    std::function<void()> note(const char* action)
    {
        return [this, action] { m_events << action; };
    }

    using Fields = QByteArrayList (*)(const URLTransferRequest&);

    /// By the name alone, which the console knows it by.
    NotificationCenter::Token noteRequests(const QString& name, const QByteArray& kind,
                                           Fields fields)
    {
        const MainThreadNotification<URLTransferRequest> requests{name};
        return m_center.observe(requests, [=, this](const URLTransferRequest& request) {
            QByteArray text = kind + ' ';
            for (const QByteArray& source : request.sources)
                text += '<' + source + '>';
            for (const QByteArray& field : fields(request))
                text += ',' + field;
            m_events << text;
        });
    }

    QByteArrayList m_events;
    NotificationCenter m_center;
    const TransferRequestController m_transfers{m_center};
    const DriveRequestController m_tapes{[this] { return drives; }};
    URLSchemeController m_controller{{
        .open = note("open"),
        .quit = note("quit"),
        .restart = note("restart"),
        .checkForUpdates = note("update"),
        .anyVisibleWindow = [this] { return isWindowVisible; },
        .handleDriveRequest = [this](const auto& url) { return m_tapes.handle(url); },
        .handleTransferRequest =
            [this](auto kind, const auto& url, Sender sender) {
                return kind == TransferRequestController::Request::archive
                           ? m_transfers.archive(url, sender)
                           : m_transfers.retrieve(url, sender);
            },
    }};
    const NotificationCenter::Token m_archives = noteRequests(
        "kQVLArchiveCallFromURLScheme", "archive", [](const URLTransferRequest& request) {
            return QByteArrayList{request.destinationTape.toUtf8(), request.destinationFolder,
                                  senderName(request.sender).toUtf8()};
        });
    const NotificationCenter::Token m_retrieves = noteRequests(
        "QVLRetrieveCallFromURLScheme", "retrieve", [](const URLTransferRequest& request) {
            return QByteArrayList{request.sourceTape.toUtf8(), request.destinationPath,
                                  senderName(request.sender).toUtf8()};
        });
    const NotificationCenter::Token m_log = NotificationCenter::defaultCenter().observe(
        kQVLNotificationLoggingInformation, [this](const LogLine& line) {
            m_events << line.description.value_or(QString()).toUtf8().replace("URL Scheme - ",
                                                                              "! ");
        });
};

TEST_F(Commands, AreNamedByTheHostAlone)
{
    expectOutcomes({
        {"orvane://open", "open"},
        {"ORVANE://Quit", "quit"},
        {"orvane://me@quit:80/now?a#x", "quit"},
        {"orvane://restart", "restart"},
        {"orvane://update", "update"},
        {"orvane:quit", "! unknown URL orvane:quit"},
        {"orvane://eject", "! unknown URL orvane://eject"},
        {"orvane://quit%00", "! unknown URL orvane://quit%00"},
        {"https://quit", "! unknown URL https://quit"},
        {"quit", "! unknown URL quit"},
    });
    isWindowVisible = false;
    EXPECT_EQ(outcomeOf("orvane://update"), "! update failed: no visible window");
}

TEST_F(Commands, ArchiveCleansItsValues)
{
    expectOutcomes({
        {"orvane://addarchive?sources=/A/| \"/B C\"\t||/D//", "archive </A></B C></D>,,,terminal"},
        {"orvane://addarchive?sources=\"|\"\"%7C/a+b&sources=/x",
         "! addarchive failed: invalid query item sources: \" is not a full path; give it in full, "
         "from / or ~/"},
        {"orvane://addarchive?sources=/%2541|/a%2520|/b%257Cc",
         "archive </A></a ></b|c>,,,terminal"},
        {"orvane://addarchive?sources=%2541",
         "! addarchive failed: invalid query item sources: A is "
         "not a full path; give it in full, from / or ~/"},
        {"orvane://addarchive?sources=~/Clips|~", "archive <~/Clips><~>,,,terminal"},
        {"orvane://addarchive?sources=/50%|/a%20b|/%zz|/50%25ab",
         "archive </50%></a b></%zz></50%ab>,,,terminal"},
        {"orvane://addarchive?sources=/caf%E9#x", "archive </caf\xE9>,,,terminal"},
        {"orvane://addarchive?sources=/a&destinationtape=T (AB12C3)&destinationfolder=x..y/a=b",
         "archive </a>,T (AB12C3),x..y/a=b,terminal"},
        {"orvane://addarchive?sources=/a&source=Finder&source", "archive </a>,,,terminal"},
    });
}

TEST_F(Commands, RetrieveDependsOnItsSender)
{
    expectOutcomes({
        {"orvane://addretrieve?sourcetape=T (AB12C3)&destinationpath=/%zz",
         "retrieve ,T (AB12C3),/%zz,terminal"},
        {"orvane://addretrieve?source=x&source=finder&sourcetape=T 24 (AB12C3)&sources=a|b",
         "retrieve <a><b>,T 24,,finder"},
        {"orvane://addretrieve?source=finder&sourcetape=T (AB12C)", "retrieve ,T (AB12C),,finder"},
        {"orvane://addretrieve?source=finder&sourcetape=T(AB12C3)&sources",
         "retrieve ,T(AB12C3),,finder"},
        {"orvane://addarchive?source=finder&sources=/a",
         "! addarchive failed: invalid request addarchive for sender finder"},
    });
}

TEST_F(Commands, RefuseWhatIsIncompleteOrLeavesTheTape)
{
    const auto expectRefusal = [&](const QByteArray& command, const char* query,
                                   const char* reason) {
        EXPECT_EQ(outcomeOf("orvane://" + command + '?' + query).toStdString(),
                  ("! " + command + " failed: " + reason).toStdString())
            << query;
    };
    for (const char* query : {"", "sources", "sources=/", "sources= | ", "Sources=/a"})
        expectRefusal("addarchive", query, "missing query item sources");
    expectRefusal("addretrieve", "sources=|", "missing query item sources");
    for (const char* query : {"", "sourcetape=", "sourcetape=%zz&destinationpath=/a"})
        expectRefusal("addretrieve", query, "missing query item sourcetape");
    expectRefusal("addretrieve", "sourcetape=T", "missing query item destinationpath");

    for (const QByteArray folder : {"../../x", "a/..", " ..", "a/%252E%252E%252Fb", "a%00"})
        expectRefusal("addarchive", QByteArray("sources=/a&destinationfolder=" + folder),
                      "invalid query item destinationfolder");
    expectRefusal("addarchive", "sources=/a|/b%2500c", "invalid query item sources");
    expectRefusal("addarchive", "sources=/a&destinationtape=%00",
                  "invalid query item destinationtape");
    expectRefusal("addretrieve", "sourcetape=T&destinationpath=/a%00",
                  "invalid query item destinationpath");

    // A sender cannot know our working folder.
    for (const char* path : {"Demo", "./x", "../..", "~nobody/x", " a/b"}) {
        const std::string reason =
            std::string(" is not a full path; give it in full, from / or ~/");
        expectRefusal(
            "addarchive", QByteArray("sources=/a|") + path,
            ("invalid query item sources: " + QByteArray(path).trimmed().toStdString() + reason)
                .c_str());
        expectRefusal("addretrieve", QByteArray("sourcetape=T&destinationpath=") + path,
                      ("invalid query item destinationpath: "
                       + QByteArray(path).trimmed().toStdString() + reason)
                          .c_str());
        expectRefusal("gettapes", QByteArray("path=") + path,
                      ("invalid query item path: " + std::string(path) + reason).c_str());
    }
}

TEST_F(Commands, MalformedURLsLogOneLineAndDoNothing)
{
    // No way of joining these spells "sources=" or a tape's name.
    const QByteArrayList beginnings{"orvane://addarchive?", "orvane://addretrieve?",
                                    "orvane:", "orvane://", ""};
    const QByteArrayList fragments{"%",
                                   "%2",
                                   "%25",
                                   "%00",
                                   "%FF",
                                   "\xC3",
                                   "|",
                                   "\"",
                                   "&",
                                   "=",
                                   "?",
                                   "#",
                                   "/",
                                   ":",
                                   "@",
                                   " ",
                                   "..",
                                   "&sourcetape&",
                                   "&sources&",
                                   "destinationpath=",
                                   "source=finder"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray url = beginnings[random() % beginnings.size()];
        for (int count = random() % 12; count > 0; --count)
            url += fragments[random() % fragments.size()];
        const QByteArray outcome = outcomeOf(url);
        ASSERT_TRUE(outcome.startsWith("! ") && !outcome.contains(" ; ")) << url.toStdString();
    }
}

TEST_F(Commands, TheReadmesLinesWorkAsPasted)
{
    const TemporaryFolder folder;
    const QByteArray list = QByteArray::fromStdString(folder / "tapes.json");
    QByteArrayList outcomes;
    for (const QByteArray& line :
         QByteArray::fromStdString(readFile(ORVANE_README).value()).split('\n')) {
        if (line.startsWith("    orvane 'orvane://") && line.endsWith('\''))
            outcomes << outcomeOf(line.sliced(12).chopped(1).replace("/tmp/tapes.json", list));
    }
    EXPECT_THAT(outcomes,
                testing::ElementsAre(
                    "archive </media/card A></home/me/notes.txt>,Day 1,Rushes/Monday,terminal",
                    "retrieve <Rushes/Monday/card A>,Day 1,~/Videos,terminal",
                    "! [] ; ! Wrote tapes JSON to " + list, "open", "update", "restart", "quit"));
}

TEST_F(Commands, TapeListHasTheMountedTapesAndExactNumbers)
{
    const TemporaryFolder folder;
    const QByteArray path = QByteArray::fromStdString(folder / "my tapes.json");
    EXPECT_EQ(outcomeOf("orvane://gettapes"), "! []");
    EXPECT_EQ(outcomeOf("orvane://gettapes?path=\"" + path + '"'),
              "! [] ; ! Wrote tapes JSON to " + path);
    EXPECT_EQ(readFile(path.toStdString()), "[]");

    drives = {{"Day \"1\"", {}, "/mnt/a", QVTLTODriveState::Indexing, 0, ~quint64(0)},
              {"Other", "2", {}, QVTLTODriveState::NotMounted, 0, 0},
              {"Día 2", "3", "/mnt/b", QVTLTODriveState::Mounted, 9, 5}};
    outcomeOf("orvane://gettapes?path=" + path.toPercentEncoding().toPercentEncoding());
    const auto json = QByteArray::fromStdString(readFile(path.toStdString()).value());
    const QJsonArray tapes = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(tapes.size(), 2);
    EXPECT_EQ(tapes[0]["name"], "Day \"1\"");
    EXPECT_EQ(tapes[0]["serial"], "");
    EXPECT_EQ(tapes[0]["status"], "Indexing");
    EXPECT_EQ(tapes[1].toObject(), (QJsonObject{{"name", "Día 2"},
                                                {"serial", "3"},
                                                {"mountPath", "/mnt/b"},
                                                {"status", "Mounted"},
                                                {"totalCapacityBytes", 9},
                                                {"freeBytes", 5}}));
    EXPECT_TRUE(json.contains("18446744073709551615") && json.contains("/mnt/a"));
}

TEST_F(Commands, TapeListReplacesOnlyAnEmptyFileOrAnEarlierList)
{
    const TemporaryFolder folder;
    folder.write("thesis", "{\"years\": 4}");
    folder.write("list", "[{}]");
    ASSERT_EQ(::symlink("list", (folder / "link").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const auto writeTo = [&](const char* name) {
        return outcomeOf("orvane://gettapes?path=" + QByteArray::fromStdString(folder / name));
    };

    for (const char* name : {"thesis", "link", "pipe", ".", "no/folder", "list%00.json"})
        EXPECT_TRUE(writeTo(name).startsWith("! [] ; ! gettapes failed: write failed at /"))
            << name;
    EXPECT_EQ(readFile(folder / "thesis"), "{\"years\": 4}");
    EXPECT_EQ(readFile(folder / "link"), "[{}]");
    EXPECT_EQ(listDirectory(folder.path())->size(), 4);

    ::chmod(folder.write("private").c_str(), 0600);
    writeTo("private");
    EXPECT_EQ(readFile(folder / "private"), "[]");
    EXPECT_EQ(linkStatus(folder / "private")->st_mode & ACCESSPERMS, 0600);

    for (const QByteArray query : {"path", "path=", "path=\"\""})
        EXPECT_EQ(outcomeOf("orvane://gettapes?" + query),
                  "! error: gettapes path parameter is empty");
}

/// The running instance, and what later launches have handed it.
class LaterLaunches : public testing::Test {
protected:
    LaterLaunches()
    {
        EXPECT_EQ(m_instance.claim({}), SingleInstance::Outcome::first);
        QObject::connect(&m_instance, &SingleInstance::launched,
                         [this](const QByteArrayList& urls) { launches.append(urls); });
    }

    /// A sender, connected as a later launch would be.
    std::unique_ptr<QLocalSocket> connected() const
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(
            toQString(readFile(joinPath(places::dataFolder(), ".instance.lock")).value()));
        EXPECT_TRUE(socket->waitForConnected());
        return socket;
    }

    static bool isDropped(const QLocalSocket& socket)
    {
        return socket.state() == QLocalSocket::UnconnectedState;
    }

    static QByteArray messageOf(const QByteArrayList& urls)
    {
        QByteArray message;
        QDataStream stream(&message, QIODevice::WriteOnly);
        stream << urls;
        return message;
    }

    QList<QByteArrayList> launches;
    const LogSpy log;

private:
    SingleInstance m_instance;
};

TEST_F(LaterLaunches, AreDroppedAtOnceWhenTheirMessageCannotFit)
{
    // A message that announces 4 GiB, and then a little more than the largest one, both streamed.
    const QByteArray chunk(64 * 1024, 'u');
    for (const quint32 announced : {0xFFFFFFF0U, (4U << 20) - 4}) {
        const auto sender = connected();
        QByteArray head;
        QDataStream(&head, QIODevice::WriteOnly) << quint32(1) << announced;
        sender->write(head);
        qint64 sent = 0;
        EXPECT_TRUE(waitUntil([&] {
            if (sender->bytesToWrite() < chunk.size() && !isDropped(*sender))
                sent += sender->write(chunk);
            return isDropped(*sender);
        }));
        EXPECT_LT(sent, qint64(8) << 20) << announced;
    }

    // With the clock stopped, nothing but the message itself can have them dropped.
    Clock::setRate(0);
    const QByteArray cannotFit[] = {
        QByteArray::fromHex("ffffffff"),                           // four thousand million URLs
        QByteArray::fromHex("00000001fffffffe7fffffffffffffff00"), // 4 GiB, or 8 EiB in newer Qt
        QByteArray::fromHex("00000002003ffff800000000"),           // no room for the second length
    };
    for (const QByteArray& message : cannotFit) {
        const auto sender = connected();
        sender->write(message);
        EXPECT_TRUE(waitUntil([&] { return isDropped(*sender); })) << message.toHex().data();
    }
    EXPECT_EQ(log.lines().filter("which is larger than 4 MiB").size(), 5);
    EXPECT_THAT(launches, testing::IsEmpty());
}

TEST_F(LaterLaunches, HaveFiveSecondsFromTheConnectionForTheirWholeMessage)
{
    Clock::setRate(0);
    const QByteArray message = messageOf({"orvane://open"});
    struct Case {
        const char* sender;
        QByteArray first;
        bool drips;
    };
    const Case cases[] = {
        {"a silent one", {}, false},
        {"one that stops half-way", message.chopped(3), false},
        {"one that sends a byte every 4 seconds", message.first(1), true},
    };
    for (const Case& test : cases) {
        const auto sender = connected();
        sender->write(test.first);
        const auto connectedAt = Clock::now();
        qsizetype dripped = test.first.size();
        EXPECT_TRUE(waitUntil([&] {
            Clock::advance(100ms);
            const auto elapsed = Clock::now() - connectedAt;
            if (test.drips && elapsed >= dripped * 4s && dripped < message.size())
                sender->write(message.sliced(dripped++, 1));
            return isDropped(*sender) || elapsed > 20s;
        }));
        const auto elapsed = Clock::now() - connectedAt;
        EXPECT_TRUE(isDropped(*sender)) << test.sender;
        EXPECT_TRUE(elapsed >= 5s && elapsed <= 6s) << test.sender;
    }
    EXPECT_EQ(log.lines()
                  .filter("URL Scheme - Dropped a later launch that had not sent its whole "
                          "message after 5 seconds")
                  .size(),
              3);

    const auto whole = connected();
    whole->write(message.first(4));
    Clock::advance(4s);
    whole->write(message.sliced(4));
    EXPECT_TRUE(waitUntil([&] { return !launches.isEmpty(); }));
    EXPECT_EQ(launches, QList<QByteArrayList>{{"orvane://open"}});
    EXPECT_TRUE(waitUntil([&] { return isDropped(*whole); }));
    EXPECT_EQ(whole->readAll(), "+");
}

TEST_F(LaterLaunches, AreReadAsTheyArriveAndHandOnAThousandURLsAtMost)
{
    // The largest message there can be, of empty URLs, in small pieces: read again from its start
    // at each piece, it would outlast the sender's five seconds.
    const QByteArray most = messageOf(QByteArrayList((LaunchMessage::kLargest - 4) / 4));
    ASSERT_EQ(most.size(), LaunchMessage::kLargest);
    QByteArrayList urls;
    for (int index = 0; index < 1001; ++index)
        urls.append("orvane://open?" + QByteArray::number(index));
    const struct {
        QByteArray message;
        qsizetype piece;
        const char* refusal;
    } cases[] = {
        {most, 4096, "Took the first 1000 of a later launch's 1048575 URLs and refused the rest"},
        {messageOf(urls), 61,
         "Took the first 1000 of a later launch's 1001 URLs and refused the rest"},
        {messageOf(urls.first(1000)), 61, nullptr},
    };
    for (const auto& test : cases) {
        launches.clear();
        const qsizetype linesBefore = log.lines().filter("later launch's").size();
        QByteArray answer;
        runOffMainThread([&] {
            const auto sender = connected();
            for (qsizetype sent = 0; sent < test.message.size(); sent += test.piece) {
                sender->write(
                    test.message.sliced(sent, std::min(test.piece, test.message.size() - sent)));
                sender->waitForBytesWritten();
            }
            if (sender->waitForReadyRead())
                answer = sender->readAll();
        });
        EXPECT_EQ(answer, "+");
        ASSERT_EQ(launches.size(), 1);
        EXPECT_EQ(launches[0], test.message == most ? QByteArrayList(1000) : urls.first(1000));
        EXPECT_EQ(log.lines().filter("later launch's").size() - linesBefore, test.refusal ? 1 : 0);
        if (test.refusal) {
            EXPECT_TRUE(log.contains(QString("URL Scheme - ") + test.refusal)) << test.refusal;
        }
    }
}

TEST_F(LaterLaunches, AreEightAtATime)
{
    Clock::setRate(0);
    std::vector<std::unique_ptr<QLocalSocket>> senders(10);
    std::ranges::generate(senders, [this] { return connected(); });
    EXPECT_TRUE(waitUntil([&] { return isDropped(*senders[8]) && isDropped(*senders[9]); }));
    for (int index = 0; index < 8; ++index)
        EXPECT_FALSE(isDropped(*senders[index])) << index;
    EXPECT_EQ(log.lines()
                  .filter("URL Scheme - Refused later launches while 8 others are still "
                          "sending")
                  .size(),
              1);

    // A launch that has sent its message no longer counts.
    senders[0]->write(messageOf({"orvane://open"}));
    EXPECT_TRUE(waitUntil([&] { return launches.size() == 1; }));
    senders.push_back(connected());
    senders.back()->write(messageOf({"orvane://update"}));
    EXPECT_TRUE(waitUntil([&] { return launches.size() == 2; }));

    Clock::advance(5s);
    EXPECT_TRUE(waitUntil([&] {
        return std::ranges::all_of(senders, [](const auto& sender) { return isDropped(*sender); });
    }));
    runOffMainThread([] { EXPECT_TRUE(SingleInstance::handOver({"orvane://quit"})); });
    EXPECT_EQ(launches.back(), QByteArrayList{"orvane://quit"});
}

TEST(ErrorReporter, HasATextForEveryReason)
{
    using enum QVLTransferType;
    const std::tuple<QVLTransferType, int, const char*> cases[] = {
        {Archive, 0, "because no Sources were provided."},
        {Retrieve, 1, "because no Destination was provided."},
        {Archive, 2, "were detected. Connect your hardware, then try again."},
        {Archive, 3, "the target drive is retrieving."},
        {Retrieve, 3, "the target drive is archiving."},
        {Archive, 4,
         "archiving because the incorrect tape is mounted. Eject tape a%3, then mount b."},
        {Source, 4,
         "retrieving because the incorrect tape is mounted. Eject tape a%3, then mount b."},
        {Retrieve, 5, "the destination path \"a%3\" is not a valid folder on disk."},
        {Retrieve, 6, "cannot be found on tape a%3."},
        {Archive, 7, "no candidate drives were detected."},
        {Archive, 8, "none of the requested source files were found on disk."},
        {Archive, 9, "archiving because tape a%3 is not mounted. Mount it, then try again."},
        {Retrieve, 10,
         "retrieving because tape a%3 is in a drive but not mounted. Mount it, then try again."},
    };
    for (const auto& [type, reason, ending] : cases) {
        const LogSpy log;
        QVLURLSchemeErrorReporter::reportURLSchemeFailureForType(
            type, QVLURLSchemeFailureReason(reason), false, "a%3", "b");
        EXPECT_THAT(
            log.lines().join('\n').toStdString(),
            testing::AllOf(testing::StartsWith("URL Scheme - Cannot "), testing::EndsWith(ending)));
    }
}

} // namespace
} // namespace orvane::test
