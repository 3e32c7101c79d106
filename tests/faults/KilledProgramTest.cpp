#include "engine/logs/QVLLogInfo.h"
#include "engine/record/ContentSegments.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "tests/faults/FolderContent.h"
#include "tests/support/Testing.h"

// Kills the real program in the middle of an archive, and starts it again.

namespace orvane::test {
namespace {

using testing::IsEmpty;

const QString kTape = "SIM001L8";
constexpr qint64 kMebibyte = 1 << 20;

std::vector<std::string> namesIn(const std::string& folder)
{
    return listDirectory(folder).value_or(std::vector<std::string>());
}

/// One run of the program in the test's home, with an operator who mounts the tape.
class Program {
public:
    Program()
        : m_process(
            {.program = "env",
             .arguments = {"QT_LOAD_TESTABILITY=1", "LD_LIBRARY_PATH=" OPERATOR_FOLDER, path()}},
            [this](OutputChannel, const std::string& line) { hear(line); },
            [this](const Result<ExitStatus>& status) {
                m_endedWell = status && status->succeeded();
            })
    {}

    static void open(const std::string& url)
    {
        const auto launch = runProcess({.program = path(), .arguments = {url}});
        EXPECT_TRUE(launch && launch->exit.succeeded()) << url;
    }

    bool hasMounted() const { return m_hasMounted; }
    void kill() const { m_process.sendSignal(SIGKILL); }
    bool waitForEnd() const
    {
        return waitUntil([this] { return !m_process.isRunning(); });
    }

    bool quit() const
    {
        m_process.sendSignal(SIGTERM);
        return waitUntil([this] { return m_endedWell.load(); });
    }

private:
    static std::string path() { return joinPath(places::programFolder(), "orvane"); }

    void hear(const std::string& line)
    {
        std::cerr << "orvane: " + line + '\n';
        if (line == "The tape is mounted.")
            m_hasMounted = true;
    }

    std::atomic<bool> m_hasMounted = false;
    std::atomic<bool> m_endedWell = false;
    ChildProcess m_process;
};

/// Where the archive is held up to be killed. Without a fault, that is while the index is written.
struct Moment {
    const char* name;
    std::optional<sim::MountFault> fault;
    /// A byte of a.mov that the medium spoils before it is read back.
    std::optional<qint64> spoiltByte = std::nullopt;
};

class KilledProgram : public testing::TestWithParam<Moment> {
protected:
    void SetUp() override
    {
        REQUIRE_FUSE();
        aged(source.write("Day/a.mov", randomBytes(3 * kMebibyte)));
        aged(source.write("Day/changed.mov", "second take"));
        aged(source.write("Day/z.mov", "last"));
        library.addFiles(kTape, {{"Day/changed.mov", "first take"}, {"stranger.mov", "stranger"}});
        library.insert(kTape);
    }

    /// A paused write would keep a program from ending.
    void TearDown() override
    {
        library.clearFaults();
        program.reset();
    }

    /// Waits until this run has mounted the tape; the mount of an earlier one will not do.
    bool mountsAfresh(int earlierTool = 0)
    {
        return waitUntil([&] { return program->hasMounted(); })
               && library.drive().toolPid != earlierTool;
    }

    bool findsTheDriveBusy() const
    {
        return waitUntil([&] {
            return std::ranges::count(library.trace(), sim::TraceEntry::Kind::OpenRefused,
                                      &sim::TraceEntry::kind)
                   > 0;
        });
    }

    void archive()
    {
        Program::open("orvane://addarchive?destinationtape=Demo&sources=" + source / "Day");
    }

    bool archiveUpTo(const Moment& moment)
    {
        const std::string mountPoint = library.drive().mountPoint.toStdString();
        if (moment.spoiltByte)
            library.flipStoredByte(kTape, "Day/a.mov", *moment.spoiltByte);
        if (moment.fault)
            library.inject(kTape, *moment.fault);
        else
            library.setIndexDelay(kTape, sim::untilCleared);
        archive();
        return waitUntil(
            [&] { return moment.fault ? library.faultFired(kTape) : !mountAt(mountPoint); });
    }

    /// The hash list is the last thing that a transfer writes.
    static std::string awaitTransferLog()
    {
        const auto isList = [](const std::string& name) { return name.ends_with(".mhl"); };
        if (!waitUntil([&] {
                return std::ranges::any_of(namesIn(QVLLogInfo::mediaHashListsFolder()), isList);
            }))
            return "The archive did not end";
        const std::string logs = QVLLogInfo::transferLogsFolder();
        return readFile(joinPath(logs, namesIn(logs).at(0))).value();
    }

    static std::string consoleHistory()
    {
        return readFile(joinPath(places::dataFolder(), ".ConsoleHistory/Orvane Console Output.txt"))
            .value_or("");
    }

    static bool isAnythingMounted()
    {
        return std::ranges::any_of(mountTable(), [](const Mount& mount) {
            return isAtOrBelow(mount.mountPoint, parentPath(places::homeFolder()));
        });
    }

    const TemporaryFolder source;
    SimulatedLibrary library{
        {.drives = {{}}, .cartridges = {{.barcode = kTape, .volumeName = "Demo"}}}};
    std::optional<Program> program;
};

TEST_P(KilledProgram, TheNextStartCleansUpAndARepeatCompletesTheArchive)
{
    const FolderContent earlier = contentOf(library, kTape);
    const std::string segments = ContentSegments::contentSegmentBinariesDirectory();
    program.emplace();
    ASSERT_TRUE(mountsAfresh());
    ASSERT_TRUE(archiveUpTo(GetParam()));
    program->kill();
    // The kernel lets no process go while ltfs owes it an answer.
    if (GetParam().fault)
        library.clearFaults();
    ASSERT_TRUE(program->waitForEnd());
    EXPECT_THAT(namesIn(segments), testing::Not(IsEmpty()));

    const int orphanedTool = library.drive().toolPid;
    library.clearTrace();
    program.emplace();
    if (!GetParam().fault) {
        ASSERT_TRUE(findsTheDriveBusy());
        library.clearFaults();
    }
    ASSERT_TRUE(mountsAfresh(orphanedTool));
    EXPECT_THAT(namesIn(segments), IsEmpty());
    // A transfer with nothing to copy would write no log to wait for.
    source.write("Day/since.mov", "since");
    archive();

    EXPECT_THAT(awaitTransferLog(), testing::ContainsRegex("Status: +Success"));
    const FolderContent wanted = contentOf(source.path());
    EXPECT_TRUE(holdsAllOf(contentOf(library, kTape), wanted));
    EXPECT_TRUE(keepsAllOf(contentOf(library, kTape), earlier, wanted));
    EXPECT_TRUE(program->quit());
    // The signal's quit saves the console, which tells of the archive that the kill cut off.
    EXPECT_THAT(consoleHistory(),
                testing::ContainsRegex("Transfer Manager - Cut off when Orvane ended: the archive "
                                       "of 'Day' to the tape 'Demo' \\(SIM001\\), begun [^,]+, "
                                       "was (copying|verifying|finishing with the tape) when "
                                       "last heard of"));
    EXPECT_TRUE(library.cartridge(kTape).consistent);
    EXPECT_FALSE(isAnythingMounted());
}

sim::MountFault pauseAt(sim::Operation operation, const QString& path, qint64 afterBytes = 0)
{
    return {.effect = sim::Effect::Pause,
            .operation = operation,
            .path = path,
            .afterBytes = afterBytes};
}

INSTANTIATE_TEST_SUITE_P(
    Faults, KilledProgram,
    testing::Values(
        Moment{"InTheMiddleOfAFile", pauseAt(sim::Operation::Write, "a.mov", kMebibyte)},
        Moment{"WithAnOldVersionSetAside", pauseAt(sim::Operation::Write, "changed.mov")},
        Moment{"WhileVerifying", pauseAt(sim::Operation::Read, "a.mov")},
        Moment{"WhileVerifyingAFileThatTheMediumSpoilt",
               pauseAt(sim::Operation::Read, "a.mov", kMebibyte), 2 * kMebibyte},
        Moment{"WhileTheIndexIsWritten", std::nullopt}),
    [](const auto& test) { return test.param.name; });

} // namespace
} // namespace orvane::test
