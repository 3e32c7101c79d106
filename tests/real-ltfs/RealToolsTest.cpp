// The main roads of the program on the reference LTFS tools, with their file tape backend behind
// the simulated drives.

#include "Core/MD5/QVCChecksumMD5.h"
#include "Core/xxHash64/QVCChecksumXXHash64BE.h"
#include "engine/record/TransferPreferences.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "tapekit/base/LTFSArguments.h"
#include "tests/support/Testing.h"
#include "tests/support/transfers/TransferRig.h"

#include <QDateTime>
#include <QDirIterator>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <thread>

namespace orvane::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using State = QVLTransferState;

const std::string kTools = REAL_LTFS_TOOLS;
const QString kTape = "SIM001L8";
constexpr std::size_t kBlockSize = 512 * 1024;

bool hasRealTools()
{
    return std::ranges::all_of(std::array{"ltfs", "mkltfs", "ltfsck"}, [](const char* name) {
        return ::access((kTools + "/bin/" + name).c_str(), X_OK) == 0;
    });
}

/// Whether the source of the tools is at hand, as a tarball or in the folder given.
bool hasTheirSource()
{
    const std::filesystem::path source = REAL_LTFS_SOURCE;
    if (!std::filesystem::is_directory(source))
        return std::filesystem::is_regular_file(source);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(source, error)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("ltfs-") && name.ends_with(".tar.gz"))
            return true;
    }
    return false;
}

/// A user without the source does without these tests; one who has it must be able to build them.
#define REQUIRE_REAL_TOOLS()                                                                       \
    do {                                                                                           \
        REQUIRE_OPTIONAL_COMPONENT(hasTheirSource(), "the source of the reference LTFS tools");    \
        REQUIRE_FACILITY(hasRealTools(), "The real LTFS tools that tools/build-ltfs builds");      \
    } while (false)

/// One drive with the real tools behind it, and this cartridge.
sim::LibraryDescription realDrive(sim::CartridgeDescription cartridge)
{
    return {.drives = {{}},
            .cartridges = {std::move(cartridge)},
            .tools = QString::fromStdString(kTools)};
}

/// Every regular file below a folder, by its path in NFC, with its content.
std::map<QString, std::string> filesIn(const std::string& folder)
{
    std::map<QString, std::string> files;
    QDirIterator items(QString::fromStdString(folder), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString path = items.next();
        const QString relative = path.mid(QString::fromStdString(folder).size() + 1);
        files[relative.normalized(QString::NormalizationForm_C)] =
            readFile(path.toStdString()).value_or("unreadable");
    }
    return files;
}

/// A record of a cartridge in the backend's folder, which keeps each in a file of its own.
struct Record {
    int partition = 0;
    int number = 0;
    std::filesystem::path path;
    std::string head; ///< Its first bytes.

    bool isIndex() const { return head.starts_with("<?xml"); }
    bool isLabel() const { return head.starts_with("VOL1"); }
    bool isData() const { return !isIndex() && !isLabel(); }
};

std::vector<Record> recordsOf(const std::filesystem::path& tape)
{
    constexpr std::size_t headLength = 8;
    std::vector<Record> records;
    for (const std::string& name : listDirectory(tape).value_or(std::vector<std::string>())) {
        const QStringList parts = QString::fromStdString(name).split('_');
        if (parts.size() != 3 || parts[2] != "R")
            continue;
        std::ifstream file(tape / name, std::ios::binary);
        std::string head(headLength, '\0');
        file.read(head.data(), headLength);
        head.resize(static_cast<std::size_t>(file.gcount()));
        records.push_back({parts[0].toInt(), parts[1].toInt(), tape / name, head});
    }
    std::ranges::sort(records, {}, [](const Record& record) {
        return std::pair(record.partition, record.number);
    });
    return records;
}

std::size_t dataRecordCount(const std::filesystem::path& tape)
{
    return std::ranges::count_if(recordsOf(tape), [](const Record& record) {
        return record.partition == 1 && record.isData();
    });
}

/// Whether each partition ends in one end-of-data mark right after its last record, as the backend
/// leaves it between two records. A tape killed in another moment needs a deep recovery.
bool isBetweenRecords(const std::filesystem::path& tape)
{
    std::map<int, std::vector<int>> marks;
    std::map<int, int> nextRecord;
    for (const std::string& name : listDirectory(tape).value_or(std::vector<std::string>())) {
        const QStringList parts = QString::fromStdString(name).split('_');
        if (parts.size() != 3)
            continue;
        const int partition = parts[0].toInt();
        const int number = parts[1].toInt();
        if (parts[2] == "E")
            marks[partition].push_back(number);
        else if (parts[2] == "R" || parts[2] == "F")
            nextRecord[partition] = std::max(nextRecord[partition], number + 1);
    }
    return std::ranges::all_of(std::array{0, 1}, [&](int partition) {
        return marks[partition].size() == 1 && marks[partition][0] == nextRecord[partition];
    });
}

/// The last index on the index partition, which is what a mount reads.
std::string lastIndexOn(const std::filesystem::path& tape)
{
    std::string index;
    for (const Record& record : recordsOf(tape)) {
        if (record.partition == 0 && record.isIndex())
            index = readFile(record.path).value_or("");
    }
    return index;
}

/// What the index says of a file's copy, from its attribute; empty without one.
std::string markInIndex(const std::string& index, const std::string& name)
{
    // LTFS keeps a user attribute under its name without the namespace.
    const QRegularExpression mark(
        QString(
            "<name>%1</name>.*?<key>(user\\.)?orvane\\.checksum</key>\\s*<value>([^<]*)</value>")
            .arg(QRegularExpression::escape(QString::fromStdString(name))),
        QRegularExpression::DotMatchesEverythingOption);
    return mark.match(QString::fromStdString(index)).captured(2).toStdString();
}

std::string digestOf(const ChecksumClass& checksumClass, const std::string& bytes)
{
    auto checksum = checksumClass.create();
    checksum->updateWithData(std::as_bytes(std::span(bytes)));
    return checksum->valueString().toStdString();
}

/// Notes which files of a folder are read, from another thread, for as long as it lives.
class ReadWatch {
public:
    explicit ReadWatch(const std::filesystem::path& folder)
        : m_inotify(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        EXPECT_GE(::inotify_add_watch(m_inotify, folder.c_str(), IN_ACCESS), 0);
        m_thread = std::jthread([this](const std::stop_token& stop) { watch(stop); });
    }
    ~ReadWatch()
    {
        m_thread.request_stop();
        m_thread.join();
        ::close(m_inotify);
    }

    std::set<std::string> read() const
    {
        const std::scoped_lock locked(m_mutex);
        return m_read;
    }
    void forget()
    {
        const std::scoped_lock locked(m_mutex);
        m_read.clear();
    }

private:
    void watch(const std::stop_token& stop)
    {
        alignas(inotify_event) char buffer[64 * 1024];
        while (!stop.stop_requested()) {
            const ssize_t length = ::read(m_inotify, buffer, sizeof buffer);
            if (length <= 0) {
                std::this_thread::sleep_for(1ms);
                continue;
            }
            const std::scoped_lock locked(m_mutex);
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                if (event->len > 0)
                    m_read.insert(event->name);
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    int m_inotify;
    mutable std::mutex m_mutex;
    std::set<std::string> m_read;
    std::jthread m_thread;
};

class RealTools : public testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        REQUIRE_REAL_TOOLS();
        preferences::setEjectAfterArchive(preferences::kEjectNone);
    }

    void start(sim::CartridgeDescription cartridge)
    {
        if (cartridge.place == sim::onShelf())
            cartridge.place = sim::inDrive();
        m_rig.emplace(realDrive(cartridge));
    }
    void startWithTapeOnShelf(const sim::CartridgeDescription& cartridge)
    {
        m_rig.emplace(realDrive(cartridge));
    }

    /// A blank cartridge, formatted and mounted through the program.
    void startWithBlankTape(qint64 capacity = 12'000'000'000'000)
    {
        start({.barcode = kTape, .capacity = capacity});
        const QVTLTODrivePtr drive = driveRig().drive();
        ASSERT_TRUE(succeeded(driveRig().format(drive, "RealOne", "SIM001")));
        ASSERT_TRUE(succeeded(driveRig().mount(drive)));
    }

    TransferRig& rig() { return *m_rig; }
    DriveRig& driveRig() { return m_rig->driveRig(); }
    SimulatedLibrary& library() { return m_rig->library(); }
    std::filesystem::path tape()
    {
        return std::filesystem::path(m_rig->library().root().toStdString()) / "cartridges"
               / kTape.toStdString() / "tape";
    }

    WatchedTransfer& archive(const TransferRig::Paths& sources)
    {
        return rig().finish(rig().queueArchive(sources));
    }
    WatchedTransfer& retrieveAll()
    {
        return rig().finish(rig().queueRetrieve({}, destination.path()));
    }

    const TemporaryFolder source;
    const TemporaryFolder destination;

private:
    std::optional<TransferRig> m_rig;
};

TEST_F(RealTools, ArchiveVerifyFromTheMediumAndRetrieveOddNamesAndSizes)
{
    const std::map<std::string, std::string> tree{
        {"Day 1/A001.mov", randomBytes(3 * 1024 * 1024 + 7)},
        {"Day 1/Dia\u0301 2/cafe\u0301.txt", "decomposed"},
        {"Day 1/50%: *?<>\"|\\^.txt", "characters that other systems refuse"},
        {"Day 1/trailing blank ", "blank"},
        {"Day 1/\U0001F3AC tab\there", "emoji and tab"},
        {"Day 1/empty", ""},
        {"Day 1/one byte", "1"},
        {"Day 1/a/b/c/d/block", randomBytes(kBlockSize, 2)},
        {"Day 1/a/b/c/d/block and one", randomBytes(kBlockSize + 1, 3)},
    };
    for (const auto& [path, content] : tree)
        source.write(path, content);
    startWithBlankTape();
    EXPECT_EQ(rig().drive()->name(), "RealOne");
    // The labels that mkltfs wrote are in the simulated chip, as a drive would have put them.
    EXPECT_EQ(library().attribute(kTape, 0x0803), QByteArray("RealOne").leftJustified(160, '\0'));
    EXPECT_EQ(library().attribute(kTape, 0x0806), QByteArray("SIM001").leftJustified(32));

    ReadWatch reads(tape());
    const WatchedTransfer& archived = archive({source / "Day 1"});
    ASSERT_EQ(archived.state, State::Success) << archived.log.toStdString();

    // Verification read each file's data from its records, not from a cache.
    std::vector<std::string> dataRecords;
    for (const Record& record : recordsOf(tape())) {
        if (record.partition == 1 && record.isData())
            dataRecords.push_back(record.path.filename());
    }
    std::size_t blocks = 0;
    for (const auto& [path, content] : tree)
        blocks += (content.size() + kBlockSize - 1) / kBlockSize;
    EXPECT_EQ(dataRecords.size(), blocks);
    const std::set<std::string> read = reads.read();
    for (const std::string& record : dataRecords)
        EXPECT_TRUE(read.contains(record)) << record << " was not read back";

    ASSERT_TRUE(succeeded(rig().unmount()));
    EXPECT_THAT(lastIndexOn(tape()), testing::HasSubstr("<name>one byte</name>"));
    rig().mount();
    ASSERT_EQ(retrieveAll().state, State::Success);
    EXPECT_EQ(filesIn(destination / "Day 1"), filesIn(source / "Day 1"));
}

TEST_F(RealTools, NamesLikeOurOwnEscapesComeBackAndAreFoundAgain)
{
    for (const auto& [path, content] :
         std::map<std::string, std::string>{{"Day/100%3A", "escape"},
                                            {"Day/100:", "colon"},
                                            {"Day/a%25b", "escaped percent"},
                                            {"Day/a%b", "percent"}})
        source.write(path, content);
    startWithBlankTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);
    ASSERT_TRUE(succeeded(rig().unmount()));
    const std::string index = lastIndexOn(tape());
    for (const std::string name : {"100%253A", "100%3A", "a%2525b", "a%25b"})
        EXPECT_THAT(index, testing::HasSubstr("<name>" + name + "</name>"));

    rig().mount();
    EXPECT_EQ(archive({source / "Day"}).detail, "Already transferred.");
    ASSERT_EQ(retrieveAll().state, State::Success);
    EXPECT_EQ(filesIn(destination / "Day"), filesIn(source / "Day"));
}

TEST_F(RealTools, AChangedFileWithALongNameIsSetAsideUnderAShorterOne)
{
    // 244 characters once encoded; set aside, only 235 bytes of its plain name leave room for the
    // timestamp on a disk that the old version is retrieved to.
    std::string accents;
    for (int count = 0; count < 10; ++count)
        accents += "\u00e9";
    const std::string stem = std::string(227, 'z') + accents;
    const std::string clip = source.write("Day/" + stem + ":.mov", "first");
    constexpr time_t date = 1'600'000'000;
    const timespec times[] = {{date, 0}, {date, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, clip.c_str(), times, 0), 0);
    startWithBlankTape();
    ASSERT_EQ(archive({source / "Day"}).state, State::Success);

    source.write("Day/" + stem + ":.mov", "changed");
    const WatchedTransfer& changed = archive({source / "Day"});

    EXPECT_EQ(changed.state, State::Success) << changed.log.toStdString();
    ASSERT_TRUE(succeeded(rig().unmount()));
    const std::string stamp =
        QDateTime::fromSecsSinceEpoch(date).toString("yyyyMMddHHmmss").toStdString();
    const std::string setAside = stem.substr(0, 227 + 4 * 2) + '-' + stamp + ".mov";
    EXPECT_THAT(lastIndexOn(tape()), testing::HasSubstr("<name>" + setAside + "</name>"));
    rig().mount();
    EXPECT_EQ(filesIn(rig().drive()->mountPath() + "/Day"),
              (std::map<QString, std::string>{{QString::fromStdString(stem + "%3A.mov"), "changed"},
                                              {QString::fromStdString(setAside), "first"}}));
}

TEST_F(RealTools, ARetrieveFindsWhatRottedOnTheTapeThoughTheChecksumHasChangedSince)
{
    const std::string content = randomBytes(3 * kBlockSize, 5);
    source.write("Day 1/clip.mov", content);
    source.write("Day 1/good.mov", "good");
    preferences::setChecksum(QVCChecksumXXHash64BE::kClass);
    startWithBlankTape();
    ASSERT_EQ(archive({source / "Day 1"}).state, State::Success);
    ASSERT_TRUE(succeeded(rig().unmount()));
    const std::string mark = markInIndex(lastIndexOn(tape()), "clip.mov");
    ASSERT_EQ(mark, "xxhash64be " + digestOf(QVCChecksumXXHash64BE::kClass, content));
    // The medium spoils a byte of the file's second record.
    const std::string second = content.substr(kBlockSize, kBlockSize);
    std::string spoilt = content;
    spoilt[kBlockSize + 10] = static_cast<char>(~spoilt[kBlockSize + 10]);
    const auto records = recordsOf(tape());
    const auto record = std::ranges::find_if(
        records, [&](const Record& each) { return readFile(each.path) == second; });
    ASSERT_NE(record, records.end());
    writeFile(record->path, spoilt.substr(kBlockSize, kBlockSize));
    preferences::setChecksum(QVCChecksumMD5::kClass);
    rig().mount();

    const WatchedTransfer& retrieved = retrieveAll();

    EXPECT_EQ(retrieved.state, State::Warnings) << retrieved.log.toStdString();
    EXPECT_TRUE(retrieved.logSection("Failed items").contains("Checksum comparison failed"));
    EXPECT_FALSE(retrieved.logSection("Transferred items").contains("clip"));
    EXPECT_TRUE(retrieved.logSection("Transferred items").contains("good.mov"));
    const QString archived = QString::fromStdString(mark.substr(mark.find(' ') + 1));
    const QString read = QString::fromStdString(digestOf(QVCChecksumXXHash64BE::kClass, spoilt));
    EXPECT_TRUE(std::ranges::any_of(retrieved.errors, [&](const Error& error) {
        return error.description.contains(archived) && error.description.contains(read);
    })) << testing::PrintToString(retrieved.errors);
}

TEST_F(RealTools, ACopyThatTheIndexHoldsAsNeverVerifiedComesBackAsAFailedItem)
{
    startWithBlankTape();
    // What a copy that was cut short leaves behind.
    const std::string folder = rig().drive()->mountPath() + "/Day 1";
    const std::string partial = randomBytes(kBlockSize + 3, 6);
    ASSERT_TRUE(succeeded(createDirectories(folder)));
    writeFile(folder + "/clip.mov", partial);
    ASSERT_EQ(
        ::setxattr((folder + "/clip.mov").c_str(), "user.orvane.checksum", "unverified", 10, 0), 0);
    writeFile(folder + "/other.mov", "another writer's");
    ASSERT_TRUE(succeeded(rig().unmount()));
    ASSERT_EQ(markInIndex(lastIndexOn(tape()), "clip.mov"), "unverified");
    rig().mount();

    const WatchedTransfer& retrieved = retrieveAll();

    EXPECT_EQ(retrieved.state, State::Warnings) << retrieved.log.toStdString();
    // Kept under a name that says what it is, never under the file's own name.
    const QString failed = retrieved.logSection("Failed items");
    EXPECT_TRUE(failed.contains("clip (never verified on tape).mov")) << failed.toStdString();
    EXPECT_TRUE(failed.contains(
        "This copy was never verified when it was archived, and may be incomplete"));
    EXPECT_FALSE(retrieved.logSection("Transferred items").contains("clip"));
    EXPECT_TRUE(retrieved.logSection("Transferred items").contains("other.mov"));
    EXPECT_FALSE(std::filesystem::exists(destination / "Day 1/clip.mov"));
    EXPECT_TRUE(readFile(destination / "Day 1/clip (never verified on tape).mov") == partial);
}

TEST_F(RealTools, AMountWhoseOptionFuseRefusesFailsAndLeavesNothingBehind)
{
    startWithTapeOnShelf({.barcode = kTape, .volumeName = "RealOne"});
    library().insert(kTape);
    const QVTLTODrivePtr drive = driveRig().drive();
    waitForState(drive, QVTLTODriveState::NotMounted);

    const Result<void> refused = driveRig().mount(
        drive, {{kQVTLTOLTFSOverrideMountCommandArguments, "-o no_such_option -f"}});

    EXPECT_FALSE(refused);
    EXPECT_TRUE(waitUntil([&] { return library().runningTools() == 0; }));
    EXPECT_EQ(drive->state(), QVTLTODriveState::NotMounted);
    EXPECT_TRUE(succeeded(driveRig().mount(drive)));
    EXPECT_EQ(drive->name(), "RealOne");
}

TEST_F(RealTools, AKilledLtfsLeavesATapeThatIsRefusedUntilRepairedAndThenTakesTheArchive)
{
    source.write("Day 1/before.txt", "first");
    source.write("Day 1/clip.mov", randomBytes(48 * 1024 * 1024, 4));
    startWithBlankTape();
    const QVTLTODrivePtr drive = rig().drive();

    WatchedTransfer& interrupted = rig().queueArchive({source / "Day 1"});
    // Killed between two records, the tape is mostly one that ltfsck can repair.
    const int ltfs = library().drive().toolPid;
    ASSERT_TRUE(waitUntil([&] {
        if (dataRecordCount(tape()) <= 4 || ::kill(ltfs, SIGSTOP) != 0)
            return false;
        if (isBetweenRecords(tape()))
            return true;
        ::kill(ltfs, SIGCONT);
        return false;
    }));
    library().killTool();
    rig().finish(interrupted);
    EXPECT_NE(interrupted.state, State::Success);
    ASSERT_TRUE(waitUntil([&] { return drive->state() == QVTLTODriveState::NotMounted; }));

    EXPECT_FALSE(driveRig().mount(drive));
    const std::vector<int> refusal = driveRig().printedErrorCodes();
    if (std::ranges::count(refusal, 17146) > 0) {
        // Now and then the backend's end-of-data mark is lost all the same, which only a deep
        // recovery mends; a drive keeps that mark itself.
        EXPECT_FALSE(driveRig().repair(drive));
        const Result<ProcessOutput> deep =
            runProcess({.program = library().toolPath("ltfsck").toStdString(),
                        .arguments = {library().drive().node.toStdString(), "--deep-recovery"}});
        ASSERT_TRUE(deep && deep->exit.code == 1) << (deep ? deep->standardError : "");
        ASSERT_TRUE(succeeded(driveRig().mount(drive)));
    } else {
        EXPECT_THAT(refusal, Contains(11027));
        ASSERT_TRUE(succeeded(driveRig().repair(drive)));
        ASSERT_TRUE(succeeded(driveRig().mount(drive)));
        EXPECT_TRUE(itemExists(drive->mountPath() + "/_ltfs_lostandfound"));
    }

    const WatchedTransfer& repeated = archive({source / "Day 1"});
    ASSERT_EQ(repeated.state, State::Success) << repeated.log.toStdString();
    ASSERT_EQ(retrieveAll().state, State::Success);
    EXPECT_EQ(filesIn(destination / "Day 1"), filesIn(source / "Day 1"));
}

TEST_F(RealTools, AnUnmountWaitsUntilLtfsHasWrittenTheIndexAndEnded)
{
    startWithBlankTape();
    const QVTLTODrivePtr drive = rig().drive();
    const std::string mountPath = drive->mountPath();
    writeFile(mountPath + "/late.mov", "frames");
    const int ltfs = library().drive().toolPid;
    ASSERT_GT(ltfs, 0);

    std::optional<Result<void>> unmounted;
    driveRig().manager.unmountDrive(drive, [&](const Result<void>& result) {
        // By now ltfs has written the index that it writes once the volume has gone, and ended.
        EXPECT_NE(::kill(ltfs, 0), 0);
        EXPECT_THAT(lastIndexOn(tape()), testing::HasSubstr("<name>late.mov</name>"));
        unmounted = result;
    });
    ASSERT_TRUE(waitUntil([&] { return unmounted.has_value(); }));
    EXPECT_TRUE(succeeded(*unmounted));
    EXPECT_EQ(library().runningTools(), 0);
}

TEST_F(RealTools, ATapeThatFillsClaimsNoFileThatItDoesNotHold)
{
    // The backend counts a whole block for every record, so that small files fill it early.
    constexpr int fileCount = 400;
    for (int number = 0; number < fileCount; ++number)
        source.write(QString("Day 1/%1.txt").arg(number, 3, 10, QChar('0')).toStdString(),
                     "frame " + std::to_string(number));
    startWithBlankTape(160 * 1024 * 1024);

    const WatchedTransfer& archived = archive({source / "Day 1"});

    EXPECT_NE(archived.state, State::Success);
    const QString transferred = archived.logSection("Transferred items");
    ASSERT_TRUE(succeeded(rig().unmount()));
    rig().mount();
    const std::map<QString, std::string> onTape = filesIn(rig().drive()->mountPath() + "/Day 1");
    const std::map<QString, std::string> sources = filesIn(source / "Day 1");
    EXPECT_GT(onTape.size(), 0u);
    EXPECT_LT(onTape.size(), sources.size());
    for (const auto& [name, content] : onTape)
        EXPECT_EQ(content, sources.at(name)) << name.toStdString();
    for (const auto& [name, content] : sources) {
        if (transferred.contains(name)) {
            EXPECT_TRUE(onTape.contains(name)) << name.toStdString() << " is claimed but missing";
        }
    }
}

TEST_F(RealTools, ANameThatLTFSRefusesFailsItsFileAndNoOther)
{
    source.write("Day 1/unit\x1Fseparator.txt", "refused");
    source.write("Day 1/kept.txt", "kept");
    startWithBlankTape();

    const WatchedTransfer& archived = archive({source / "Day 1"});

    EXPECT_NE(archived.state, State::Success);
    EXPECT_TRUE(archived.logSection("Failed items").contains("separator.txt"))
        << archived.log.toStdString();
    EXPECT_EQ(filesIn(rig().drive()->mountPath() + "/Day 1"),
              (std::map<QString, std::string>{{"kept.txt", "kept"}}));
}

TEST_F(RealTools, FaultsOfTheSimulatorsOwnFileSystemAreRefused)
{
    start({.barcode = kTape, .volumeName = "RealOne"});
    const std::function<void()> faults[] = {
        [&] { library().setIndexFails(kTape, true); },
        [&] { library().flipStoredByte(kTape, "clip.mov"); },
        [&] { library().failNthOperation(kTape, 1, sim::Effect::IoError); },
    };
    for (const auto& fault : faults) {
        try {
            fault();
            ADD_FAILURE() << "a fault was accepted";
        } catch (const std::runtime_error& refusal) {
            EXPECT_THAT(refusal.what(), testing::HasSubstr("needs the simulator's own LTFS tools"));
        }
    }
}

TEST_F(RealTools, ATapeWhoseMemoryLostItsNameIsNamedByItsVolume)
{
    startWithTapeOnShelf({.barcode = kTape, .volumeName = "RealOne"});
    library().eraseAttribute(kTape, 0x0803);
    library().insert(kTape);
    const QVTLTODrivePtr drive = driveRig().drive();
    waitForState(drive, QVTLTODriveState::NotMounted);

    ASSERT_TRUE(succeeded(driveRig().mount(drive)));

    EXPECT_EQ(drive->name(), "RealOne");
}

/// The exit status of a tool, then the identifiers of the errors and warnings that it printed.
std::string outcomeOf(const SimulatedLibrary& library, const QString& tool,
                      const std::vector<std::string>& arguments)
{
    const Result<ProcessOutput> output =
        runProcess({.program = library.toolPath(tool).toStdString(),
                    .arguments = arguments,
                    .environment = {{"LANG=C.UTF-8"}}});
    if (!output)
        return output.error().toString().toStdString();
    static const QRegularExpression problem("(?m)^(?:[0-9a-f]+ )?LTFS(\\d+[EW]) ");
    std::string summary = tool.toStdString() + ' ' + std::to_string(output->exit.code);
    for (const auto& match : problem.globalMatch(QString::fromStdString(output->standardError)))
        summary += ' ' + match.captured(1).toStdString();
    return summary;
}

/// The same runs of the tools, on the simulator's own and on the real ones.
std::vector<std::string> outcomesWith(const std::optional<QString>& tools)
{
    SimulatedLibrary library(
        {.drives = {{}},
         .cartridges = {{.barcode = kTape, .place = sim::inDrive(), .volumeName = "Demo"},
                        {.barcode = "SIM008L8"}},
         .tools = tools});
    const std::string node = library.drive().node.toStdString();
    const TemporaryFolder mountPoint;
    const auto mount = [&](const std::string& option) {
        return outcomeOf(library, "ltfs",
                         {mountPoint.path(), "-o", "devname=" + node, "-o", option, "-f"});
    };

    std::vector<std::string> outcomes{
        outcomeOf(library, "ltfs", {"-V"}),
        outcomeOf(library, "ltfs", {"-o", "device_list"}),
        outcomeOf(library, "ltfsck", {node, "-f"}),
    };
    for (const char* option : {"volname=Demo", "volicon=icon", "daemon_timeout=600"})
        outcomes.push_back(mount(option));
    library.remove(kTape);
    library.insert("SIM008L8");
    outcomes.push_back(mount("sync_type=unmount"));
    outcomes.push_back(outcomeOf(library, "ltfsck", {node, "-f"}));
    library.setWriteProtected("SIM008L8", true);
    outcomes.push_back(outcomeOf(library, "mkltfs", {"--device=" + node, "--force"}));
    library.setWriteProtected("SIM008L8", false);
    outcomes.push_back(
        outcomeOf(library, "mkltfs", {"--device=" + node, "--force", "--volume-name=Probe"}));
    outcomes.push_back(outcomeOf(library, "ltfsck", {node, "-f"}));
    return outcomes;
}

TEST(ToolsOfBothKinds, AreChosenWhenTheSimulatorStarts)
{
    REQUIRE_REAL_TOOLS();
    const TemporaryFolder temporary;
    const std::string folder = temporary / "library";
    const auto simulator = [&](const std::vector<std::string>& arguments) {
        std::vector<std::string> words{folder};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return runProcess({.program = SimulatedLibrary::program(), .arguments = words}).value();
    };
    const auto launcher = [&] {
        return readFile(folder + "/usr/local/orvane/bin/ltfs").value_or("");
    };

    EXPECT_FALSE(simulator({"start", "tools=/no/such/prefix"}).exit.succeeded());
    ASSERT_TRUE(simulator({"start", "tools=" + kTools}).exit.succeeded());
    EXPECT_THAT(launcher(), testing::HasSubstr(kTools));
    EXPECT_TRUE(std::filesystem::exists(folder + "/cartridges/SIM001L8/tape/1_0_R"));
    ASSERT_TRUE(simulator({"stop"}).exit.succeeded());

    ASSERT_TRUE(simulator({"start"}).exit.succeeded()); // library.json remembers them.
    EXPECT_THAT(launcher(), testing::HasSubstr(kTools));
    ASSERT_TRUE(simulator({"stop"}).exit.succeeded());
    ASSERT_TRUE(simulator({"start", "tools="}).exit.succeeded());
    EXPECT_THAT(launcher(), testing::Not(testing::HasSubstr(kTools)));
    ASSERT_TRUE(simulator({"stop"}).exit.succeeded());
}

TEST(ToolsOfBothKinds, EndAlikeAndPrintTheSameProblems)
{
    REQUIRE_FUSE();
    REQUIRE_REAL_TOOLS();
    EXPECT_EQ(outcomesWith(std::nullopt), outcomesWith(QString::fromStdString(kTools)));
}

/// How a write-protected tape mounts: whether the volume is read-only, what a new file meets, and
/// what ltfs says of it.
std::string writeProtectedMountWith(const std::optional<QString>& tools)
{
    SimulatedLibrary library(
        {.drives = {{}},
         .cartridges = {{.barcode = kTape, .place = sim::inDrive(), .volumeName = "Demo"}},
         .tools = tools});
    library.setWriteProtected(kTape, true);
    const TemporaryFolder mountPoint;
    auto ltfs = std::async(std::launch::async, [&] {
        return runProcess({.program = library.toolPath("ltfs").toStdString(),
                           .arguments = {mountPoint.path(), "-o",
                                         "devname=" + library.drive().node.toStdString(), "-f"}});
    });
    EXPECT_TRUE(waitUntil([&] { return mountAt(mountPoint.path()).has_value(); }));

    struct statvfs volume {};
    const bool isReadOnly =
        ::statvfs(mountPoint.path().c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
    const auto created = FileDescriptor::open(mountPoint / "new.mov", O_WRONLY | O_CREAT);
    EXPECT_TRUE(succeeded(unmountFuseVolume(mountPoint.path())));
    const std::string printed = ltfs.get().value().standardError;

    static const QRegularExpression said("LTFS14019I [^\n]*");
    return std::string(isReadOnly ? "read-only" : "writable") + ", "
           + (created                          ? "created"
              : created.error().isPosix(EROFS) ? "EROFS"
                                               : created.error().toString().toStdString())
           + ", " + said.match(QString::fromStdString(printed)).captured().toStdString();
}

TEST(ToolsOfBothKinds, MountAWriteProtectedTapeReadOnly)
{
    REQUIRE_FUSE();
    REQUIRE_REAL_TOOLS();
    const std::string real = writeProtectedMountWith(QString::fromStdString(kTools));
    EXPECT_EQ(real, "read-only, EROFS, LTFS14019I Medium is write protected. Mounting read-only.");
    EXPECT_EQ(writeProtectedMountWith(std::nullopt), real);
}

} // namespace
} // namespace orvane::test
