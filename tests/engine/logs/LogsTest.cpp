#include "Core/MD5/QVCChecksumMD5.h"
#include "engine/logs/CutOffRecords.h"
#include "engine/logs/LogTexts.h"
#include "engine/logs/QVIMHLCreator.h"
#include "engine/logs/QVLCreateTransferLogOperation.h"
#include "engine/logs/QVLLogInfo.h"
#include "engine/logs/QVLTapeManifestManager.h"
#include "engine/logs/QVLUpdateTapeCatalogOperation.h"
#include "engine/logs/TransfersUnderWay.h"
#include "engine/record/QVLDiskFolder.h"
#include "platform/Text.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tests/engine/steps/StepsFixture.h"
#include "tests/support/DesktopSpy.h"

#include <QXmlStreamReader>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

/// The texts of all elements of that name. The document must be well formed.
QStringList elementTexts(const std::string& path, const QString& name)
{
    QStringList texts;
    QXmlStreamReader xml(QByteArray::fromStdString(readFile(path).value_or("")));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            texts << xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return texts;
}

TEST(LogNames, StayInTheirFolderAndFitWhateverTheSidesAreCalled)
{
    const QDateTime date({2024, 3, 5}, {14, 7, 9});
    EXPECT_EQ(QVLLogInfo("Day 1", "../../50%2", date).logFilePath(),
              QVLLogInfo::transferLogsFolder()
                  + "/Orvane Log - 2024-03-05 at 14.07.09 - Day 1 - ..-..-50%2.txt");
    // A folder on the system's own volume has no volume name.
    EXPECT_EQ(QVLLogInfo("Shoot", "", date).logFileName(),
              "Orvane Log - 2024-03-05 at 14.07.09 - Shoot - -");
    EXPECT_EQ(QVLLogInfo("Shoot", "", date).mhlLogFileName(),
              "Orvane Media Hash List - 2024-03-05 at 14.07.09 - Shoot - -");

    const std::string path = QVLLogInfo(QString(300, QChar(0xE9)), "Tape", date).mhlLogFilePath();
    ASSERT_TRUE(createDirectories(QVLLogInfo::mediaHashListsFolder()));
    ASSERT_TRUE(succeeded(LogFile::create(path)));
    const auto second = LogFile::create(path);
    ASSERT_TRUE(succeeded(second));
    EXPECT_THAT(second->path(), EndsWith("\u00e9 2.mhl"));
}

TEST(LogTexts, SizesRoundIntoTheNextUnit)
{
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "Zero KB"},    {1, "1 byte"},         {999, "999 bytes"},        {1'499, "1 KB"},
        {999'600, "1 MB"}, {1'540'000, "1.5 MB"}, {1'254'000'000, "1.25 GB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(fileSizeText(bytes), text);
}

TEST(LogTexts, NamesPrintOnOneLineAndNoTwoAlike)
{
    const std::pair<std::string_view, QString> cases[] = {
        {"a\nb", R"(a\x0Ab)"},
        {R"(a\x0Ab)", R"(a\\x0Ab)"},
        {R"(a\\x0Ab)", R"(a\\\\x0Ab)"},
        {"rub\x7F", R"(rub\x7F)"},
        {R"(rub\x7F)", R"(rub\\x7F)"},
        {"caf\xC3\xA9", "caf\u00e9"},
        {"caf\xC3\xA9\xFF", R"(caf\xC3\xA9\xFF)"},
        {R"(caf\xC3\xA9\xFF)", R"(caf\\xC3\\xA9\\xFF)"},
        {"next\u0085line", R"(next\xC2\x85line)"},
        {"c1\u009Fend", R"(c1\xC2\x9Fend)"},
        {"line\u2028para\u2029", R"(line\xE2\x80\xA8para\xE2\x80\xA9)"},
        {"bidi\u202Egnp.exe", R"(bidi\xE2\x80\xAEgnp.exe)"},
        {"\u202A\u202B\u202C\u202D", R"(\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD)"},
        {"\u2066\u2067\u2068\u2069", R"(\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9)"},
        {"ar\u061Cab", R"(ar\xD8\x9Cab)"},
        {"zero\u200Bwidth\u2060join", R"(zero\xE2\x80\x8Bwidth\xE2\x81\xA0join)"},
        {"\u200E\u200Fmarks", R"(\xE2\x80\x8E\xE2\x80\x8Fmarks)"},
        {"\uFEFFbom\u00ADshy", R"(\xEF\xBB\xBFbom\xC2\xADshy)"},
        {"tag\U000E0001\U000E0041", R"(tag\xF3\xA0\x80\x81\xF3\xA0\x81\x81)"},
        {"swap\u206A", R"(swap\xE2\x81\xAA)"},
        // Invisible, though they are letters, and no spelling needs them in a name.
        {"\u3164.mov", R"(\xE3\x85\xA4.mov)"},
        {"a\u115Fb\uFFA0", R"(a\xE1\x85\x9Fb\xEF\xBE\xA0)"},
        // Default-ignorable whether assigned yet or not.
        {"x\u2065\U000E01F0", R"(x\xE2\x81\xA5\xF3\xA0\x87\xB0)"},
        // Spaces and format characters that show.
        {"\u00A0\u2027\u202F\U0001F3AC", "\u00A0\u2027\u202F\U0001F3AC"},
        {"\u0600\u0661 note\uFFF9", "\u0600\u0661 note\uFFF9"},
    };
    std::set<QString> printed;
    for (const auto& [name, text] : cases) {
        EXPECT_EQ(printableName(name), text) << name;
        printed.insert(printableName(name));
    }
    EXPECT_EQ(printed.size(), std::size(cases));
}

TEST(LogTexts, NamesKeepWhatSpellsALanguageOrAnEmojiWhereItDoesSo)
{
    const std::pair<std::string_view, QString> cases[] = {
        // The non-joiner of Persian, and joiners between letters after a mark.
        {"\u0646\u0627\u0645\u0647\u200C\u0647\u0627.txt",
         "\u0646\u0627\u0645\u0647\u200C\u0647\u0627.txt"},
        {"\u0915\u094D\u200D\u0937", "\u0915\u094D\u200D\u0937"},
        // Emoji sequences: with a joiner, after a skin tone and a presentation selector, with tags.
        {"\U0001F468\u200D\U0001F4BB", "\U0001F468\u200D\U0001F4BB"},
        {"\U0001F469\U0001F3FD\u200D\U0001F680", "\U0001F469\U0001F3FD\u200D\U0001F680"},
        {"\U0001F3F3\uFE0F\u200D\U0001F308", "\U0001F3F3\uFE0F\u200D\U0001F308"},
        {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F",
         "\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F"},
        // Selectors and the grapheme joiner after what they modify.
        {"\u2764\uFE0F #\uFE0F\u20E3", "\u2764\uFE0F #\uFE0F\u20E3"},
        {"\u263A\uFE0E 1\uFE0F\u20E3", "\u263A\uFE0E 1\uFE0F\u20E3"},
        {"\u8FBA\U000E0101", "\u8FBA\U000E0101"},
        {"\u1820\u180B", "\u1820\u180B"},
        {"a\u034F\u0300", "a\u034F\u0300"},
        // Alone at either end of a name or one of its components.
        {"\u200Cletter", R"(\xE2\x80\x8Cletter)"},
        {"\u0647\u200C", R"(ه\xE2\x80\x8C)"},
        {"Day/\u200D\U0001F4BB", R"(Day/\xE2\x80\x8D)" + QString("\U0001F4BB")},
        {"\uFE0Fnote", R"(\xEF\xB8\x8Fnote)"},
        {"Day/\uFE0F\u034F", R"(Day/\xEF\xB8\x8F\xCD\x8F)"},
        {"\U000E0067\U000E007F", R"(\xF3\xA0\x81\xA7\xF3\xA0\x81\xBF)"},
        // Not between two letters or two emoji.
        {"a\u200C1", R"(a\xE2\x80\x8C1)"},
        {"a\u200D\U0001F4BB", R"(a\xE2\x80\x8D)" + QString("\U0001F4BB")},
        {"a \u034F", R"(a \xCD\x8F)"},
        // Presentation selectors after what has no emoji form, ideographic ones after what is no
        // ideograph.
        {"x\uFE0F.txt", R"(x\xEF\xB8\x8F.txt)"},
        {"\u00E9\uFE0E", R"(é\xEF\xB8\x8E)"},
        {"a\U000E0100", R"(a\xF3\xA0\x84\x80)"},
        // Runs of them.
        {"\u0647\u200C\u200C\u0647", R"(ه\xE2\x80\x8C\xE2\x80\x8Cه)"},
        {"\U0001F468\u200D\u200D\U0001F4BB",
         "\U0001F468" + QString(R"(\xE2\x80\x8D\xE2\x80\x8D)") + "\U0001F4BB"},
        {"a\uFE0F\uFE0E", R"(a\xEF\xB8\x8F\xEF\xB8\x8E)"},
        {"a\u034F\u034F", R"(a\xCD\x8F\xCD\x8F)"},
        // Tags that no emoji begins, or that no cancel tag ends.
        {"a\U000E0067\U000E007F", R"(a\xF3\xA0\x81\xA7\xF3\xA0\x81\xBF)"},
        {"\U0001F3F4\U000E0067\U000E0062",
         "\U0001F3F4" + QString(R"(\xF3\xA0\x81\xA7\xF3\xA0\x81\xA2)")},
        {"\U0001F3F4\U000E007F", "\U0001F3F4" + QString(R"(\xF3\xA0\x81\xBF)")},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(printableName(name), text) << name;
}

TEST(LogTexts, AFailedNameSaysWhoTookItAndHowItsAccentsAreWritten)
{
    EXPECT_EQ(nameTakenText("/b/caf\u00e9", "/a\x01/cafe\u0301"),
              R"(/a\x01/cafe)" + QString("\u0301")
                  + " took it; its name has its accents as "
                    "separate characters");
    EXPECT_EQ(nameTakenText("/b/cafe\u0301", "/a/caf\u00e9"),
              "/a/caf\u00e9 took it; its name has its accents composed");
    EXPECT_EQ(nameTakenText("/card2/a.jpg", "/card1/a.jpg"), "/card1/a.jpg took it");
}

TEST(LogFile, AFailedWriteIsReportedAndLeavesTheEarlierFileAlone)
{
    const TemporaryFolder folder;
    const std::string path = folder.write("list", "earlier");
    auto draft = LogFile::createDraftIn(folder.path());
    ASSERT_TRUE(succeeded(draft));

    rlimit unlimited{};
    ::getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit tiny{100, unlimited.rlim_max};
    const auto earlierHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    draft->append(randomBytes(1 << 20));
    ::setrlimit(RLIMIT_FSIZE, &unlimited);
    std::signal(SIGXFSZ, earlierHandler);
    draft->append(QString("this write succeeds"));

    const auto replaced = draft->replace(path);
    ASSERT_FALSE(replaced);
    EXPECT_TRUE(replaced.error().isPosix(EFBIG));
    EXPECT_THAT(*listDirectory(folder.path()), ElementsAre("list"));
    EXPECT_EQ(*readFile(path), "earlier");
}

TEST(LogFile, ATakenNameIsNumberedBeforeItsExtensionSoThatItKeepsIt)
{
    const std::string log = "Orvane Log - 2024-03-05 at 14.07.09 - Day 1 - Demo";
    const std::string list = "Orvane Media Hash List - 2024-03-05 at 14.07.09 - Day 1 - Demo";
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {log + ".txt", {log + ".txt", log + " 2.txt", log + " 3.txt"}},
        {list + ".mhl", {list + ".mhl", list + " 2.mhl"}},
        {"notes", {"notes", "notes 2"}},
    };
    for (const auto& [name, expected] : cases) {
        const TemporaryFolder folder;
        std::vector<std::string> published;
        for (std::size_t written = 0; written < expected.size(); ++written) {
            auto draft = LogFile::createDraftFor(folder / name);
            ASSERT_TRUE(succeeded(draft)) << name;
            draft->append(std::string_view("text"));
            ASSERT_TRUE(succeeded(draft->publishAs(folder / name))) << name;
            published.push_back(lastPathComponent(draft->path()));
        }
        EXPECT_EQ(published, expected);
        EXPECT_THAT(*listDirectory(folder.path()), testing::UnorderedElementsAreArray(expected));
    }
}

TEST(LogFile, ADraftIsHeldFromItsFirstMomentUntilItHasItsNameSoNoStartUpTakesIt)
{
    const std::string folder = QVLLogInfo::transferLogsFolder();
    ASSERT_TRUE(createDirectories(folder));
    const std::string path = joinPath(folder, "Orvane Log - being written.txt");
    // Another instance starting up, with file descriptors of its own.
    std::atomic<bool> done = false;
    std::vector<std::string> taken;
    std::thread startUps([&] {
        while (!done) {
            for (std::string& kept : keepCutOffRecords())
                taken.push_back(std::move(kept));
        }
    });
    int published = 0;
    for (int count = 0; count < 1000; ++count) {
        auto draft = LogFile::createDraftFor(path);
        if (draft && draft->publishAs(path))
            ++published;
        ::unlink(path.c_str());
    }
    done = true;
    startUps.join();
    EXPECT_EQ(published, 1000);
    EXPECT_THAT(taken, testing::IsEmpty());
    ASSERT_TRUE(removeRecursively(folder));
}

TEST(HashList, IsWellFormedWhateverTheNamesHold)
{
    const TemporaryFolder folder;
    const std::array<std::byte, 16> digest{std::byte{0xAB}};
    const mode_t earlierMask = ::umask(027);
    for (const std::string root : {"/", "/mnt/bell\a/"}) {
        const std::string path = folder / std::to_string(root.size());
        QVIMHLCreator creator(*LogFile::createDraftIn(folder.path()), QVCChecksumMD5::kClass, root);
        const auto add = [&](const std::string& name) {
            return creator.addHash({root + name, 7, 86'400, digest, 0});
        };
        EXPECT_TRUE(add("a/<b> & \"c\" ]]>"));
        EXPECT_TRUE(add("Icon\r"));
        EXPECT_FALSE(add("escape\x1B"));
        EXPECT_FALSE(add("latin\xE9"));
        EXPECT_FALSE(add("\uFFFF"));
        ASSERT_TRUE(succeeded(creator.writeFile(path)));

        EXPECT_THAT(elementTexts(path, "file"), ElementsAre("a/<b> & \"c\" ]]>", "Icon\r"));
        EXPECT_EQ(elementTexts(path, "md5").first(), "ab" + QString(30, '0'));
        EXPECT_EQ(elementTexts(path, "lastmodificationdate").first(), "1970-01-02T00:00:00Z");
        EXPECT_EQ(linkStatus(path)->st_mode & ALLPERMS, 0640);
    }
    ::umask(earlierMask);
}

using Logs = StepsFixture;

TEST_F(Logs, DescribeTheTransferAndEveryItem)
{
    preferences::setChecksum(QVCChecksumMD5::kClass);
    const auto top = source.write("top?.txt", "abc");
    ASSERT_TRUE(createDirectories(source / "Day/empty"));
    ASSERT_EQ(::symlink("nowhere", (source / "Day/link").c_str()), 0);
    startWithTape();

    const auto& transfer = archive({top, source / "Day"}, "50%");

    const std::string log = transfer.log.toStdString();
    const std::string indent(25, ' ');
    EXPECT_THAT(log, testing::StartsWith("Orvane:                  "));
    EXPECT_THAT(log,
                HasSubstr("\n\nSources:                 " + top + '\n' + indent + source / "Day"
                          + "\nDestination:             Demo/50%\n\nStarted:"));
    EXPECT_EQ(log.substr(log.find("Tape Name:")),
              "Tape Name:               Demo\n"
              "Tape Serial:             SIM001\n"
              "\n"
              "Items Selected:          3\n"
              "Items Archived:          3\n"
              "Items Remaining:         0\n"
              "                         \n"
              "Filtered Out:            0\n"
              "Filtered Out Size:       0 Bytes (0 Bytes)\n"
              "                         \n"
              "Total Size:              10 Bytes (10 Bytes)\n"
              "Verification:            MD5\n"
              "\n"
              "Status:                  Success\n"
              "\n\n-- Transferred items --\n"
              "#1:                      top?.txt\n"
              "Path:                    /\n"
              "Size:                    3 bytes (3 bytes)\n"
              "Source hash:             900150983cd24fb0d6963f7d28e17f72\n"
              "Destination hash:        900150983cd24fb0d6963f7d28e17f72\n"
              "\n"
              "#2:                      empty\n"
              "Path:                    Day\n"
              "Size:                    Zero KB (0 bytes)\n"
              "\n"
              "#3:                      link\n"
              "Path:                    Day\n"
              "Size:                    7 bytes (7 bytes)\n"
              "Source hash:             -\n"
              "Destination hash:        -\n"
              "\n");

    const std::string& list = transfer.hashListPath;
    EXPECT_THAT(*readFile(list), testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                     "<hashlist version=\"1.1\">\n"));
    EXPECT_THAT(elementTexts(list, "file"), ElementsAre("top%3F.txt"));
    EXPECT_THAT(elementTexts(list, "serial"), ElementsAre("SIM001"));
    EXPECT_EQ(elementTexts(list, "startdate"), elementTexts(list, "finishdate"));
}

TEST_F(Logs, TheHashListNamesFilesAsTheTapeDoesAndTheLogWhatItLeavesOut)
{
    source.write("Day/cafe\u0301.mov", "decomposed");
    source.write("Day/start\x01.mov", "control character");
    startWithTape();
    const mode_t earlierMask = ::umask(077);

    const auto& transfer = archive({source / "Day"});

    ::umask(earlierMask);
    ASSERT_EQ(transfer.state, State::Success);
    const QStringList listed = elementTexts(transfer.hashListPath, "file");
    EXPECT_THAT(listed, ElementsAre("Day/caf\u00e9.mov"));
    EXPECT_THAT(*listDirectory(onTape("Day")),
                testing::Contains(listed.first().mid(4).toStdString()));
    const QStringList noted =
        transfer.logSection("Transferred items").split("\n\n").filter("Hash list:");
    ASSERT_EQ(noted.size(), 1);
    EXPECT_THAT(noted.first().toStdString(),
                testing::AllOf(HasSubstr("start\\x01.mov\n"),
                               testing::EndsWith("\nHash list:               not in the hash list: "
                                                 "its name holds U+0001, which XML 1.0 cannot "
                                                 "carry")));
    for (const std::string& file :
         {transfer.hashListPath, transfer.controller->transferLogFilePath()})
        EXPECT_EQ(linkStatus(file)->st_mode & ALLPERMS, 0600) << file;
}

TEST_F(Logs, AVerifiedTransferThatListsNoFileStillHasItsHashList)
{
    startWithTape();
    library().failPath(kTape, "clip.mov", sim::Operation::Close);

    const auto& transfer = archive({source.write("clip.mov", "never closed")});

    ASSERT_EQ(transfer.state, State::Failed);
    const std::string& list = transfer.hashListPath;
    ASSERT_NE(list, "");
    EXPECT_THAT(*readFile(list), testing::StartsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                     "<hashlist version=\"1.1\">\n"));
    // One child of each of the product's element, creatorinfo and tapeinfo.
    for (const char* element : {"rootPath", "hostname", "serial"})
        EXPECT_EQ(elementTexts(list, element).size(), 1) << element;
    EXPECT_THAT(elementTexts(list, "file"), testing::IsEmpty());
    EXPECT_TRUE(transfer.log.endsWith("\n-- Transferred items --\n")) << transfer.log.toStdString();
}

TEST_F(Logs, OneThatCannotBeWrittenTurnsSuccessIntoWarnings)
{
    startWithTape();
    for (const auto& folder :
         {QVLLogInfo::transferLogsFolder(), QVLLogInfo::mediaHashListsFolder()}) {
        ASSERT_TRUE(removeRecursively(folder));
        writeFile(folder);

        const auto& transfer = archive({source.write(lastPathComponent(folder), "content")});

        EXPECT_EQ(transfer.state, State::Warnings) << folder;
        EXPECT_THAT(transfer.detail.toStdString(), testing::StartsWith("Can't create"));
        ASSERT_TRUE(removeRecursively(folder));
    }
}

/// Runs the transfer-log step again, and lets the kernel kill the process with its first write past
/// a byte: a kill once the log has been opened.
[[noreturn]] void writeLogUntilKilled(QVITransferInfo& record)
{
    ::prctl(PR_SET_DUMPABLE, 0);
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit oneByte{1, 1};
    ::setrlimit(RLIMIT_FSIZE, &oneByte);
    QVLCreateTransferLogOperation(record).run();
    std::_Exit(0);
}

TEST_F(Logs, AKillWhileTheLogIsWrittenLeavesADraftThatTheNextStartKeepsAsCutOff)
{
    const auto clip = source.write("Day/clip.mov", "clip");
    startWithTape();
    QVITransferInfo record(QVLTransferType::Archive, QVLDiskFolder::withPath(source / "Day"),
                           std::make_shared<QVLDriveFolder>(rig().drive()));
    QVIFileInfoStruct& info = record.appendFileInfo();
    ASSERT_TRUE(info.setPaths(clip, onTape("Day/clip.mov"), "Day/clip.mov"));
    info.stat = FileStatusBlock::from(*linkStatus(clip));
    ASSERT_TRUE(succeeded(record.saveContentSegment()));
    record.transferSize().initializeNextPart({}, rig().drive()->mountPath(), {});
    record.transferSize().updateItemsToProcess(1);
    const std::string log =
        QVLLogInfo(record.sourceRootDescription(), record.destinationName(), record.startDate())
            .logFilePath();
    const std::string folder = QVLLogInfo::transferLogsFolder();

    EXPECT_EXIT(writeLogUntilKilled(record), testing::KilledBySignal(SIGXFSZ), "");
    const auto left = listDirectory(folder).value_or(std::vector<std::string>());
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(LogFile::isDraftName(left[0]) && left[0].starts_with('.')) << left[0];

    // Hash lists are cut off the same way, and no reader of hash lists takes one for whole.
    const std::string lists = QVLLogInfo::mediaHashListsFolder();
    writeFile(joinPath(lists, ".orvane-draft Orvane Media Hash List - X"), "<?xml");
    writeFile(joinPath(lists, ".orvane-draft"), "<?xml");

    const LogSpy console;
    const std::string cutOff = pathWithoutExtension(log) + " - Cut Off.txt";
    EXPECT_THAT(keepCutOffRecords(),
                ElementsAre(cutOff, joinPath(lists, "Orvane Media Hash List - Cut Off.mhl.part"),
                            joinPath(lists, "Orvane Media Hash List - X - Cut Off.mhl.part")));
    EXPECT_EQ(*readFile(joinPath(lists, "Orvane Media Hash List - X - Cut Off.mhl.part")), "<?xml");
    EXPECT_THAT(*listDirectory(folder), ElementsAre(lastPathComponent(cutOff)));
    EXPECT_THAT(*readFile(cutOff), EndsWith("-- Cut off --\nOrvane ended while it was writing this "
                                            "log. The log stops here: the items that should "
                                            "follow are missing.\n"));
    EXPECT_TRUE(console.contains("Transfer Log - Cut off when Orvane ended, before the transfer "
                                 "log was whole. It is kept, incomplete, as '"
                                 + toQString(lastPathComponent(cutOff)) + "'"))
        << console.lines().join('\n').toStdString();

    // A draft that a running program is writing still is no cut-off one.
    const auto live = LogFile::createDraftFor(log);
    ASSERT_TRUE(succeeded(live));
    EXPECT_THAT(keepCutOffRecords(), testing::IsEmpty());
    EXPECT_TRUE(itemExists(live->path()));
}

TEST_F(Logs, ATransferThatNeverEndedIsToldAtTheNextStartOnceAndOneThatEndedNot)
{
    source.write("Day/clip.mov", "clip");
    startWithTape();
    QVITransferInfo record(QVLTransferType::Archive, QVLDiskFolder::withPath(source / "Day"),
                           std::make_shared<QVLDriveFolder>(rig().drive()));
    {
        TransferUnderWay ended(record);
        ended.noteStage(TransferUnderWay::kCopying);
        ended.transferEnded();
    }
    {
        // As a kill leaves it.
        TransferUnderWay cutOff(record);
        cutOff.noteStage(TransferUnderWay::kCopying);
        cutOff.noteStage(TransferUnderWay::kVerifying);
    }
    ASSERT_EQ(listDirectory(TransferUnderWay::folder())->size(), 1);

    const LogSpy console;
    const auto said = TransferUnderWay::reportTransfersCutOff();
    ASSERT_EQ(said.size(), 1);
    EXPECT_THAT(
        said[0].toStdString(),
        testing::MatchesRegex("Transfer Manager - Cut off when Orvane ended: the archive of "
                              "'Day' to the tape 'Demo' \\(SIM001\\), begun "
                              "[-0-9]+ at [.0-9]+, was verifying when last heard of, "
                              "[-0-9]+ at [.0-9]+\\. Its copies on the tape that it had "
                              "not read back are not verified: archive the folder again, "
                              "and it sets them aside and copies them anew\\."));
    EXPECT_TRUE(console.contains(said[0]));
    EXPECT_THAT(*listDirectory(TransferUnderWay::folder()), testing::IsEmpty());
    EXPECT_THAT(TransferUnderWay::reportTransfersCutOff(), testing::IsEmpty());

    // A later stage is put in place without a sync, so a power cut may leave a part of it: that
    // says no more than it knows.
    for (const std::string torn : {"", "kind: Archive\nsource: Day\nta"}) {
        writeFile(joinPath(TransferUnderWay::folder(), "transfer"), torn);
        EXPECT_THAT(TransferUnderWay::reportTransfersCutOff(),
                    ElementsAre("Transfer Manager - Cut off when Orvane ended: a transfer whose "
                                "note was not whole. Its copies that it had not read back are not "
                                "verified."));
    }
}

TEST_F(Logs, ALogCutOffWhileItWasWrittenAgainIsKeptBesideTheWholeOneAndSaysSo)
{
    const std::string folder = QVLLogInfo::transferLogsFolder();
    ASSERT_TRUE(createDirectories(folder));
    const std::string whole = "Orvane Transfer Log - Day - Demo.txt";
    writeFile(joinPath(folder, whole), "Status: Success\nclip.mov\n");
    writeFile(joinPath(folder, ".orvane-draft " + pathWithoutExtension(whole)),
              "Status: Warnings\nReason: history\n");

    const LogSpy console;
    const std::string cutOff = joinPath(folder, "Orvane Transfer Log - Day - Demo - Cut Off.txt");
    EXPECT_THAT(keepCutOffRecords(), ElementsAre(cutOff));
    EXPECT_EQ(*readFile(joinPath(folder, whole)), "Status: Success\nclip.mov\n");
    EXPECT_THAT(*readFile(cutOff),
                EndsWith("Orvane ended while it was writing this log again with the outcome above. "
                         "The log stops here; the log as first written is whole, under its own "
                         "name, with the outcome it had then.\n"));
    EXPECT_THAT(*readFile(cutOff), testing::Not(testing::HasSubstr("should follow are missing")));
    EXPECT_TRUE(
        console.contains("Transfer Log - Cut off when Orvane ended, while the transfer log '"
                         + toQString(whole) + "' was written again with a new outcome."))
        << console.lines().join('\n').toStdString();
}

TEST(CutOffRecords, AreNumberedBeforeTheirExtensionWhereTheNameIsTaken)
{
    const std::string name = "Orvane Log - 2024-03-05 at 14.07.09 - Day - Demo";
    const std::string cutOff = name + " - Cut Off";
    const std::pair<std::string, std::string> folders[] = {
        {QVLLogInfo::transferLogsFolder(), ".txt"},
        {QVLLogInfo::mediaHashListsFolder(), ".mhl.part"}};
    std::vector<std::string> expected;
    for (const auto& [folder, extension] : folders) {
        ASSERT_TRUE(createDirectories(folder));
        writeFile(joinPath(folder, cutOff + extension), "earlier");
        writeFile(joinPath(folder, ".orvane-draft " + name), "later");
        expected.push_back(joinPath(folder, std::string(cutOff).append(" 2").append(extension)));
    }
    EXPECT_EQ(keepCutOffRecords(), expected);
    for (const auto& [folder, extension] : folders) {
        EXPECT_EQ(*readFile(joinPath(folder, cutOff + extension)), "earlier");
        ASSERT_TRUE(removeRecursively(folder));
    }
}

TEST_F(Logs, AManifestListsTheTapeAndReplacesOnlyOneInAChosenFolder)
{
    const DesktopSpy desktop;
    startWithTape({{"b/50%25.mov", std::string(1'500'000, 'x')}, {"A.txt", "abc"}});
    QVLDriveFolder(rig().drive()).replaceRootFileItemSelectionWithNewPath("only planned");
    const QVTLTODrive& drive = *rig().drive();
    const std::string name = "Orvane Manifest - Demo (SIM001)";
    const auto create = [&](const std::string& folder) {
        return QVLTapeManifestManager::createManifestForDrive(drive, folder).value_or("failed");
    };

    const std::string first = create({});
    EXPECT_EQ(first, joinPath(QVLTapeManifestManager::rootPath(), name + ".txt"));
    EXPECT_THAT(create({}), EndsWith(name + " 1.txt"));
    EXPECT_THAT(*readFile(first), EndsWith("\n\nTape Name:   Demo\n"
                                           "Tape Serial: SIM001\n"
                                           "Tape Size:   1.5 MB\n\n"
                                           "3 Bytes   /A.txt\n"
                                           "1.5 MB    /b/50%.mov\n"));

    const std::string chosen = destination.write(name + ".txt", "earlier");
    EXPECT_EQ(create(destination.path()), chosen);
    EXPECT_THAT(*readFile(chosen), HasSubstr("/A.txt"));
    EXPECT_EQ(create(destination / "missing"), "failed");
    EXPECT_EQ(QVLTapeManifestManager::filenameForTapeWithName({}, "a/b"),
              "Orvane Manifest - NOTAPENAME (a-b)");
    EXPECT_TRUE(waitUntil([&] { return desktop.opened().size() == 3; }));
}

TEST_F(Logs, TheCatalogueCanBeUpdatedFromTheFileRecordsAlone)
{
    const auto clip = source.write("Day/clip?.mov", "clip");
    startWithTape();
    const auto tape = std::make_shared<QVLDriveFolder>(rig().drive());
    tape->replaceRootFileItemSelectionWithNewPath("50%");
    QVITransferInfo record(QVLTransferType::Archive, QVLDiskFolder::withPath(source / "Day"), tape);
    QVIFileInfoStruct& info = record.appendFileInfo();
    ASSERT_TRUE(info.setPaths(clip, onTape("50%25/Day/clip%3F.mov"), "Day/clip?.mov"));
    info.stat = FileStatusBlock::from(*linkStatus(clip));
    ASSERT_TRUE(succeeded(record.saveContentSegment()));

    QVLUpdateTapeCatalogOperation step(record, rig().manager().catalogs());
    step.run();

    EXPECT_TRUE(itemExists(joinPath(step.tapeCatalogPath(), "50%/Day/clip?.mov")));
    const auto* item = tape->rootFileItem().childWithPath(info.destinationPath);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->encodedName(), "clip?.mov");
}

} // namespace
} // namespace orvane::test
