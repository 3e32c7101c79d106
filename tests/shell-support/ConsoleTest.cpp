#include "app/shell/console/QVLConsoleViewController.h"
#include "app/shell/console/QVLConsoleViewModel.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "platform/Text.h"
#include "tests/shell-support/SupportFixture.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QXmlStreamReader>

#include <filesystem>

namespace orvane::test {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::StartsWith;

QString contentOf(const std::string& path)
{
    return toQString(readFile(path).value_or(""));
}

TEST(ConsoleBuffer, DropsItsOldestLinesToStayWithinTheLimit)
{
    const struct {
        const char* before;
        const char* line;
        const char* after;
    } cases[] = {
        {"aa\nbb\n", "ccc\n", "aa\nbb\nccc\n"},   // Exactly full.
        {"aa\nbb\n", "cccc\n", "bb\ncccc\n"},     // One more.
        {"aa\nbb\n", "cccccc\n", "bb\ncccccc\n"}, // A line starts right at the cut.
        {"aa\nbb\n", "ccccccc\n", "ccccccc\n"},   // The cut is inside a line.
        {"aaaaaaaa", "bbb\n", "aaaaaaabbb\n"},    // There is no line to drop.
        {"aa\n", "bbbbbbbb\ncc\n", "cc\n"},       // Too long by itself.
        {"aa\n", "bbbbbbbbbbbb\n", ""},
        {"aaaa\nbbbb\ncccc\n", "d\n", "cccc\nd\n"}, // A history that was too long.
    };
    for (const auto& [before, line, after] : cases) {
        ConsoleBuffer buffer(10);
        buffer.appendWithoutTrimming(before);
        buffer.appendLine(line);
        EXPECT_EQ(buffer.text(), after) << before << " + " << line;
    }
}

class Console : public SupportFixture {
protected:
    QPlainTextEdit* open()
    {
        commands->showConsole();
        return find<QPlainTextEdit>("consoleText");
    }

    void quit()
    {
        bool isDone = false;
        commands->tearDown([&] { isDone = true; });
        ASSERT_TRUE(waitUntil([&] { return isDone; }));
    }

    void passIntermediateSaveOf(const QString& text)
    {
        Clock::advance(QVLConsoleViewModel::kIntermediateSaveInterval);
        ASSERT_TRUE(waitUntil([&] { return contentOf(intermediate).contains(text); }));
    }

    static void logAndWait(QPlainTextEdit* view, const QString& line)
    {
        sendLogMessage(line);
        ASSERT_TRUE(waitUntil(
            [&] { return view->document()->lastBlock().previous().text().endsWith(line); }));
    }

    static QString topLine(QPlainTextEdit* view)
    {
        return view->cursorForPosition({20, 20}).block().text();
    }

    const std::string history = QVLConsoleViewModel::consoleFilePath();
    const std::string intermediate = QVLConsoleViewModel::intermediateConsoleFilePath();
    const std::string profile = joinPath(places::dataFolder(), "system_profile.spx");
};

TEST_F(Console, SavesTheSessionAtQuit)
{
    sendLogMessage("100%1 done", "Drive");
    auto& center = NotificationCenter::defaultCenter();
    center.post(kQVLNotificationLoggingInformation, {.description = "nameless"});
    center.post(kQVLNotificationLoggingInformation, {.sender = "speechless"});
    passIntermediateSaveOf("nameless");
    writeFile(profile, "old");
    quit();

    const QString date = R"(\d{4}-\d\d-\d\d)";
    const QString session = R"(-{9} Orvane [\d.]+\(\d+\) Session %1: %2 at [\d.]{8} -{9}\n)";
    const QRegularExpression expected(QRegularExpression::anchoredPattern(
        session.arg("started", date) + R"( {12}\S.* \n\n)" + date
        + R"( [\d:]{8} <Drive> 100%1 done\n)" + date + R"( [\d:]{8} <\.\.\.> nameless\n\n)"
        + session.arg("Quit", date) + R"(\n{3})"));
    EXPECT_TRUE(expected.match(contentOf(history)).hasMatch()) << *readFile(history);
    EXPECT_FALSE(itemExists(intermediate));
    EXPECT_FALSE(itemExists(profile));
}

TEST_F(Console, ShowsEachEarlierLineOnceAfterUncleanEnds)
{
    sendLogMessage("line one");
    quit();
    for (const char* line : {"line two", "line three"}) {
        restart();
        sendLogMessage(line);
        passIntermediateSaveOf(line);
    }
    restart();

    const QString text = open()->toPlainText();
    for (const char* line : {"line one", "line two", "line three"})
        EXPECT_EQ(text.count(line), 1) << line;
    EXPECT_EQ(text.count("Session started"), 4);
}

TEST_F(Console, PassesOverAnIntermediateFileThatIsOlderThanTheHistory)
{
    writeFile(history, "first\nsecond\n");
    writeFile(intermediate, "first\n");
    std::filesystem::last_write_time(intermediate, std::filesystem::last_write_time(history) - 1s);
    restart();
    EXPECT_THAT(open()->toPlainText().toStdString(), StartsWith("first\nsecond\n---"));
}

TEST_F(Console, KeepsSavingWhileLinesArriveAndAgainAfterAQuietSpell)
{
    Clock::setRate(0);
    sendLogMessage("early");
    Clock::advance(100s);
    sendLogMessage("later");
    passIntermediateSaveOf("later");
    sendLogMessage("last");
    passIntermediateSaveOf("last");
    Clock::advance(10min);
    QCoreApplication::processEvents();
    sendLogMessage("awake");
    passIntermediateSaveOf("awake");
}

TEST_F(Console, FollowsTheEndUnlessTheReaderHasScrolledUp)
{
    for (int number = 0; number < 300; ++number)
        sendLogMessage(QString("Copied A001C%1.mov to the tape").arg(number), "QVLCopyOperation");
    QPlainTextEdit* view = open();
    QScrollBar* scroller = view->verticalScrollBar();
    EXPECT_GT(scroller->value(), 0);
    EXPECT_EQ(scroller->value(), scroller->maximum());
    saveScreenshot(view->window(), "console");

    scroller->setValue(scroller->maximum() * 95 / 100);
    logAndWait(view, "followed");
    EXPECT_EQ(scroller->value(), scroller->maximum());

    for (const int place : {scroller->maximum() * 9 / 10, 0}) {
        scroller->setValue(place);
        logAndWait(view, QString("not followed from %1").arg(place));
        EXPECT_EQ(scroller->value(), place);
    }
}

TEST_F(Console, AFullConsoleKeepsTheReadersLinesWhileItDropsOlderOnes)
{
    std::string text;
    for (int number = 0; std::ssize(text) < ConsoleBuffer::kLimit - 2000; ++number)
        text += std::to_string(number) + std::string(1000, '.') + "\r\n";
    writeFile(history, text);

    QVLConsoleViewModel model;
    QVLConsoleViewController view(model);
    view.show();
    view.verticalScrollBar()->setValue(view.document()->findBlockByNumber(500).firstLineNumber());
    const QString reading = topLine(&view);

    for (int number = 0; number < 20; ++number)
        logAndWait(&view, QString::number(number) + QString(900, u'é'));
    EXPECT_FALSE(view.toPlainText().startsWith("0."));
    EXPECT_TRUE(view.toPlainText() == model.consoleOutput().replace('\r', ' '));
    EXPECT_EQ(topLine(&view).left(8), reading.left(8));
}

TEST_F(Console, SharesTheHistoryOnlyWhenItWasSaved)
{
    setSupportAddress();
    writeFile(parentPath(history), "a file in the folder's place");
    commands->shareConsoleHistory();
    restart(); // Waits for the save.
    std::filesystem::remove(parentPath(history));

    sendLogMessage("worth sharing");
    commands->shareConsoleHistory();
    ASSERT_TRUE(waitUntil([&] { return !desktop.mailArguments().empty(); }));
    const auto arguments = desktop.mailArguments();
    EXPECT_THAT(arguments, Contains(history).Times(1));
    EXPECT_THAT(arguments, Contains(StartsWith("Console History Orvane ")));
    EXPECT_THAT(arguments, Contains("mailto:help@example.org"));
    EXPECT_TRUE(contentOf(history).endsWith("worth sharing\n\n\n"));
}

TEST_F(Console, SharesAWholeProfileWithoutSecrets)
{
    const std::string enclosure = places::inSysroot("sys/bus/thunderbolt/devices/0-1/");
    writeFile(enclosure + "device_name", "Tape <&>\x01 Dock\n");
    writeFile(enclosure + "key", "enclosure-secret\n");
    commands->shareSystemInformation();
    ASSERT_TRUE(showsText("Getting System Information..."));

    ASSERT_TRUE(waitUntil([&] { return !desktop.mailArguments().empty(); }));
    EXPECT_THAT(desktop.mailArguments(), Contains(profile));
    EXPECT_TRUE(findAll<Sheet>().isEmpty());

    QXmlStreamReader xml(contentOf(profile));
    xml.readNextStartElement();
    const QString values = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    EXPECT_FALSE(xml.hasError());
    EXPECT_THAT(values.toStdString(), HasSubstr("Tape <&>  Dock"));
    EXPECT_THAT(values.toStdString(), HasSubstr(" kB"));
    EXPECT_FALSE(values.contains("enclosure-secret"));
}

TEST_F(Console, AProfileThatCannotBeWrittenCompletesWithFailureAndIsStillShared)
{
    writeFile(joinPath(profile, "in the way"));
    QVLConsoleViewModel model;
    std::vector<bool> outcomes;
    model.shareSystemInformation([&](bool succeeded) { outcomes.push_back(succeeded); });
    ASSERT_TRUE(waitUntil([&] { return !desktop.mailArguments().empty(); }));
    EXPECT_EQ(outcomes, std::vector{false});
}

} // namespace
} // namespace orvane::test
