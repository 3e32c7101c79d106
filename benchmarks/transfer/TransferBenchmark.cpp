#include "benchmarks/support/Scorecard.h"
#include "benchmarks/transfer/MeasuredArchive.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/StreamingFile.h"
#include "simulator/model/Refusal.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestHome.h"

#include <QCoreApplication>

#include <fmt/core.h>

// Archives to a simulated tape in turn with the standard tools doing the same work, and times both
// until everything is done: for Orvane from the request until the transfer has ended, its log and
// hash list written. Both start with cold caches, and both compare what the media hold, so the
// tools' pages are dropped, on the clock as Orvane's are, between their copy and their comparison.
//
// `bench_transfer [N] [case...]` does an Nth of the work, to see that it runs, and only the cases
// named: large, small, hundred (files onto a full tape), full, drive, memory, and before, which
// archives 50,000 small files and 2 GiB in 8 files, then retrieves them ("archives" or
// "retrieves" beside it for one of the two), by two builds of this benchmark in turn: the one that
// ORVANE_BENCH_AFTER names, or this one, and the one that ORVANE_BENCH_BEFORE names. The targets
// are set for the whole. With such a build named, `hundred` runs each of its archives by that build
// too, in turn, five rounds.

namespace {

using namespace orvane;
using namespace orvane::bench;

constexpr std::size_t kMebibyte = 1 << 20;
constexpr std::size_t kSmallFileSize = 4096;
constexpr std::size_t kFilesPerFolder = 1000;
constexpr qint64 kDriveBytesPerSecond = 400'000'000;
constexpr int kPairs = 3;
/// Rounds in turn with another build, each with the other of the two first.
constexpr int kRoundsInTurn = 5;
constexpr std::size_t kItemsOnAFullTape = 1'000'000;

/// The tape of that many items, made once for the whole run.
const FilledVolume& fullTape(std::size_t items)
{
    static std::map<std::size_t, std::unique_ptr<FilledVolume>> volumes;
    auto& volume = volumes[items];
    if (!volume)
        volume = std::make_unique<FilledVolume>(items);
    return *volume;
}

void forEachFile(const std::string& folder, const std::function<void(const FileDescriptor&)>& visit)
{
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        if (S_ISREG(status.st_mode))
            visit(sim::checked(FileDescriptor::open(path, O_RDONLY)));
    });
}

/// Drops the folder's pages, file by file, as the verification does.
void evict(const std::string& folder)
{
    forEachFile(folder, [](const FileDescriptor& file) { evictFromCache(file); });
}

/// Writes the folder's files out and drops their pages, and leaves the rest of the machine alone.
const std::string& cold(const std::string& folder)
{
    forEachFile(folder, [](const FileDescriptor& file) {
        ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    });
    forEachFile(folder, [](const FileDescriptor& file) {
        ::sync_file_range(file.get(), 0, 0, SYNC_FILE_RANGE_WRITE_AND_WAIT);
        evictFromCache(file);
    });
    return folder;
}

void fill(const test::TemporaryFolder& folder, std::size_t fileCount, std::size_t fileSize)
{
    const std::string piece = test::randomBytes(std::min(fileSize, kMebibyte));
    for (std::size_t number = 0; number < fileCount; ++number) {
        const std::string path = folder.write(
            fmt::format("reel {:03}/frame {:06}.dpx", number / kFilesPerFolder, number));
        const auto file = sim::checked(FileDescriptor::open(path, O_WRONLY));
        for (std::size_t size = 0; size < fileSize; size += piece.size())
            sim::checked(file.write(piece));
    }
}

/// The standard tools' way to the same result: a copy, then a comparison of what both media hold.
struct Tools {
    const char* name;
    const char* copy;    ///< Gets the source as $1 and the copy as $2.
    const char* compare; ///< The same, and a scratch folder as $3.
};

const Tools kCopyAndHash{
    "cp -a, sync, eviction, xxh64sum", R"sh(cp -a "$1" "$2" && sync -f "$2")sh",
    R"sh(list() { cd "$1" && find . -type f -print0 | sort -z | xargs -0 xxh64sum; }
       list "$1" >"$3/source" & list "$2" >"$3/copy"; wait
       cmp -s "$3/source" "$3/copy")sh"};
const Tools kRsync{"rsync -a, sync, eviction, rsync -acn",
                   R"sh(rsync -a "$1/" "$2" && sync -f "$2")sh",
                   // Only a file's content counts: the tape keeps no owners.
                   R"sh(! rsync -acni "$1/" "$2" | grep -q '^>f')sh"};

/// The seconds that the tools take to copy the source to `copy` and compare both sides there.
double secondsForToolsInto(const Tools& tools, const std::string& source, const std::string& copy)
{
    const test::TemporaryFolder scratch;
    const auto run = [&](const char* script) {
        const auto ran =
            sim::checked(runProcess({"sh", {"-ec", script, "sh", source, copy, scratch.path()}}));
        if (ran.exit.code != 0)
            throw std::runtime_error(fmt::format("'{}' failed", script));
    };

    cold(source);
    return secondsFor([&] {
        run(tools.copy);
        evict(source);
        evict(copy);
        run(tools.compare);
    });
}

/// The seconds that the tools take onto a fresh tape that holds what the volume holds, if any:
/// they write onto the same simulated drive's mount as Orvane does.
double secondsForTools(const Tools& tools, const std::string& source, const FilledVolume* filled)
{
    const QString barcode = "SIM001L8";
    test::SimulatedLibrary library(sim::LibraryDescription::singleDrive(
        {.barcode = barcode, .place = sim::inDrive(), .volumeName = "Bench"}));
    if (filled)
        fillTape(library, barcode, *filled);
    return secondsForToolsInto(tools, source, library.mount() / "copy");
}

/// The same onto a folder on this machine's disk, to show the scale of a copy without a tape.
double secondsForToolsOntoDisk(const Tools& tools, const std::string& source)
{
    const test::TemporaryFolder disk;
    return secondsForToolsInto(tools, source, disk.path() + "/copy");
}

/// Orvane, then each of the tools, in turn, kPairs times.
void compareInTurn(Scorecard& scorecard, const std::string& title, const std::string& source,
                   const FilledVolume* onTape, double targetAgainstCopy)
{
    PairedRuns againstCopy{title, {}, kCopyAndHash.name, {}, "s"};
    PairedRuns againstRsync{title, {}, kRsync.name, {}, "s"};
    PairedRuns againstDisk{title, {}, "the same onto a disk folder", {}, "s"};
    for (int pair = 0; pair < kPairs; ++pair) {
        const auto figures = measureArchive({.folder = cold(source), .onTape = onTape});
        againstCopy.ours.push_back(figures.totalSeconds);
        againstRsync.ours.push_back(figures.totalSeconds);
        againstDisk.ours.push_back(figures.totalSeconds);
        againstCopy.reference.push_back(secondsForTools(kCopyAndHash, source, onTape));
        againstRsync.reference.push_back(secondsForTools(kRsync, source, onTape));
        if (!onTape)
            againstDisk.reference.push_back(secondsForToolsOntoDisk(kCopyAndHash, source));
    }
    scorecard.expectMedianRatioAtMost(targetAgainstCopy, againstCopy);
    scorecard.expectMedianRatioAtMost(0, againstRsync);
    if (!onTape)
        scorecard.expectMedianRatioAtMost(0, againstDisk);
}

std::string onAFullTape(const std::string& title, std::size_t items)
{
    return fmt::format("{}, onto a tape that holds {} items", title, items);
}

void largeFiles(Scorecard& scorecard, std::size_t divisor, bool onFullTape)
{
    constexpr std::size_t fileCount = 8;
    const std::size_t fileSize = 256 / divisor * kMebibyte;
    const test::TemporaryFolder source;
    fill(source, fileCount, fileSize);
    const std::string title = fmt::format("{} MiB in 8 files", fileCount * fileSize / kMebibyte);
    if (!onFullTape)
        return compareInTurn(scorecard, title, source.path(), nullptr, 0.85);
    const FilledVolume& volume = fullTape(kItemsOnAFullTape / divisor);
    compareInTurn(scorecard, onAFullTape(title, volume.items()), source.path(), &volume, 0);
}

void smallFiles(Scorecard& scorecard, std::size_t divisor, bool onFullTape)
{
    const std::size_t fileCount = 50'000 / divisor;
    const test::TemporaryFolder source;
    fill(source, fileCount, kSmallFileSize);
    const std::string title = fmt::format("{} files of 4 KiB", fileCount);
    if (!onFullTape)
        return compareInTurn(scorecard, title, source.path(), nullptr, 0);
    const FilledVolume& volume = fullTape(kItemsOnAFullTape / divisor);
    compareInTurn(scorecard, onAFullTape(title, volume.items()), source.path(), &volume, 0);
}

/// Three ways a user meets a small archive onto a full tape: once the tape has been open a while,
/// as after looking for what to archive; at once after the tape's first mount; and queued right
/// behind another. Each beside the same by the reference build in turn, or, without one, onto an
/// empty tape. The first also gives its re-index beside the whole tape's, and the opening. Each
/// archive prints when its steps began, so that a slow round shows where its time went; in turn
/// with a reference build, every round must meet the target, not only the median.
void smallArchiveOnAFullTape(Scorecard& scorecard, std::size_t divisor)
{
    const FilledVolume& volume = fullTape(kItemsOnAFullTape / divisor);
    const std::size_t items = volume.items();
    const test::TemporaryFolder source;
    const test::TemporaryFolder later;
    fill(source, 100, kSmallFileSize);
    fill(later, 100, kSmallFileSize);
    const std::string reference = qEnvironmentVariable("ORVANE_BENCH_BEFORE").toStdString();
    const std::string against = reference.empty() ? "the same onto an empty tape"
                                                  : "the same by the reference build, in turn";
    const auto row = [&](const std::string& when) {
        return PairedRuns{onAFullTape("100 files of 4 KiB, " + when, items), {}, against, {}, "s"};
    };
    PairedRuns settled = row("once the tape has been open a while");
    PairedRuns first = row("at once after the tape's first mount");
    PairedRuns second = row("queued right behind another");
    std::vector<double> reindex;
    std::vector<double> wholeTape;
    PairedRuns opening{
        fmt::format("Opening the tape of {} items", items), {}, "the limit", {}, "s"};
    // Each archive's own, beside the reference build's before the same row.
    PairedRuns openingInTurn{
        fmt::format("Opening the tape of {} items, before each archive", items),
        {},
        "the same by the reference build, in turn",
        {},
        "s"};
    std::vector<double> bytesPerItem;
    std::vector<double> peakBytesPerItem;
    const auto measure = [&](ArchiveRequest request, const std::string& program) {
        request.folder = cold(source.path());
        if (!request.thenFolder.empty())
            request.thenFolder = cold(later.path());
        request.program = program;
        return measureArchive(request);
    };
    const int rounds = reference.empty() ? kPairs : kRoundsInTurn;
    int round = 0;
    const auto inTurn = [&](PairedRuns& runs, ArchiveRequest request) {
        request.onTape = &volume;
        ArchiveRequest theirRequest = request;
        if (reference.empty())
            theirRequest.onTape = nullptr;
        const auto one = [&](const ArchiveRequest& each, const std::string& program) {
            const auto figures = measure(each, program);
            fmt::print("  round {}, {}, {}: {}\n", round + 1, runs.title,
                       program.empty() ? "Orvane" : runs.referenceName, figures.stages);
            std::fflush(stdout);
            return figures;
        };
        // With a reference build, the two take turns to go first.
        const bool oursFirst = reference.empty() || round % 2 == 0;
        ArchiveFigures ours;
        if (oursFirst)
            ours = one(request, {});
        const auto theirs = one(theirRequest, reference);
        if (!oursFirst)
            ours = one(request, {});
        runs.ours.push_back(ours.totalSeconds);
        runs.reference.push_back(theirs.totalSeconds);
        if (!reference.empty()) {
            openingInTurn.ours.push_back(ours.openSeconds);
            openingInTurn.reference.push_back(theirs.openSeconds);
        }
        return ours;
    };
    for (; round < rounds; ++round) {
        const auto full = inTurn(settled, {.timesWholeTape = true, .afterAPause = true});
        reindex.push_back(full.reindexSeconds);
        wholeTape.push_back(full.wholeTapeSeconds);
        opening.ours.push_back(full.openSeconds);
        opening.reference.push_back(30 * static_cast<double>(items) / 1e6);
        bytesPerItem.push_back(full.bytesPerItemOnTape);
        peakBytesPerItem.push_back(full.peakBytesPerItemOnTape);
        inTurn(first, {});
        inTurn(second, {.afterAPause = true, .thenFolder = "later"});
    }
    // Unmounting writes the tape's whole index, which is the tape's own cost.
    scorecard.expectEveryRatioAtMost(reference.empty() ? 0 : 1.2, settled);
    scorecard.expectEveryRatioAtMost(reference.empty() ? 0 : 2.0, first);
    scorecard.expectEveryRatioAtMost(reference.empty() ? 0 : 2.0, second);
    scorecard.expectRatioAtMost(0.05, {"Its re-index", median(reindex),
                                       "a re-index of the whole tape", median(wholeTape), "s"});
    scorecard.expectMedianRatioAtMost(1, opening);
    if (!reference.empty())
        scorecard.expectMedianRatioAtMost(0, openingInTurn);
    scorecard.expectRatioAtMost(
        1, {"Memory for each item of its tree", median(bytesPerItem), "the limit", 350, "bytes"});
    scorecard.expectRatioAtMost(1, {"Memory for each item at the most while it opens",
                                    median(peakBytesPerItem), "the limit", 350, "bytes"});
}

void driveRate(Scorecard& scorecard, std::size_t divisor)
{
    constexpr std::size_t fileCount = 8;
    const std::size_t fileSize = 256 / divisor * kMebibyte;
    const test::TemporaryFolder source;
    fill(source, fileCount, fileSize);
    const auto megabytes = static_cast<double>(fileCount * fileSize) / 1e6;
    for (const std::string checksum : {"xxhash64be", "md5"}) {
        const auto figures = measureArchive({.folder = cold(source.path()),
                                             .checksum = checksum,
                                             .bytesPerSecond = kDriveBytesPerSecond});
        for (const auto& [step, seconds] : {std::pair{"Copy", figures.copySeconds},
                                            std::pair{"Verification", figures.verifySeconds}}) {
            scorecard.expectRatioAtLeast(
                0.99, {fmt::format("{} on a limited drive, {}", step, checksum),
                       megabytes / seconds, "the drive", kDriveBytesPerSecond / 1e6, "MB/s"});
        }
        // The whole transfer, from the request to its hash list, over both passes of the data:
        // the drive writes it once and reads it once.
        scorecard.show({fmt::format("The whole transfer on a limited drive, {}", checksum),
                        2 * megabytes / figures.totalSeconds, "the drive, writing and reading",
                        kDriveBytesPerSecond / 1e6, "MB/s"});
    }
}

void growth(Scorecard& scorecard, std::size_t divisor)
{
    const auto measure = [](std::size_t fileCount, std::size_t fileSize, int repeats = 1) {
        const test::TemporaryFolder source;
        fill(source, fileCount, fileSize);
        return measureArchive({.folder = cold(source.path()), .repeats = repeats});
    };

    scorecard.expectRatioAtMost(1, {"Peak memory for one huge file",
                                    measure(1, 4096 / divisor * kMebibyte).peakBytes / 1e6,
                                    "the limit", 150, "MB"});

    const double few = 20'000.0 / static_cast<double>(divisor);
    const double many = 10 * few;
    const auto small = measure(static_cast<std::size_t>(few), kSmallFileSize);
    const auto large = measure(static_cast<std::size_t>(many), kSmallFileSize);
    scorecard.expectRatioAtMost(1, {"Peak memory for each further file",
                                    (large.peakBytes - small.peakBytes) / (many - few), "the limit",
                                    1000, "bytes"});
    scorecard.expectRatioAtMost(1.3, {fmt::format("Time for each of {} files", many),
                                      large.totalSeconds / many * 1e6, "with a tenth of them",
                                      small.totalSeconds / few * 1e6, "us"});

    const std::size_t files = 50'000 / divisor;
    const auto twenty = measure(files, kSmallFileSize, 20);
    scorecard.expectRatioAtMost(
        1, {fmt::format("Memory after 20 archives of {} files, beyond that after the first", files),
            (twenty.residentBytes.back() - twenty.residentBytes.front()) / 1e6, "the limit", 50,
            "MB"});
}

/// The program of the build that a variable names, or, for none, this one's.
std::string namedBuild(const char* variable)
{
    const std::string named = qEnvironmentVariable(variable).toStdString();
    return named.empty() ? QCoreApplication::applicationFilePath().toStdString() : named;
}

/// One archive, or one retrieve of what it archived, by two builds in turn: the whole of it, and
/// its copy and verification apart. The whole may take at most 1.05 times as long as by the build
/// before. This program only fills the folder and starts the two, each the same way, as processes
/// of their own, which time themselves; neither is the one that runs the rounds.
void inTurnWithTheBuildBefore(Scorecard& scorecard, const std::string& title, std::size_t fileCount,
                              std::size_t fileSize, bool retrieves)
{
    const std::string what = retrieves ? "retrieve" : "archive";
    if (qEnvironmentVariable("ORVANE_BENCH_BEFORE").isEmpty())
        throw std::runtime_error("ORVANE_BENCH_BEFORE names no build to run in turn with");
    const std::array builds{namedBuild("ORVANE_BENCH_AFTER"), namedBuild("ORVANE_BENCH_BEFORE")};
    // Even, so that each goes first as often: the median of five would side with whichever went
    // first three times, by whatever going first gives.
    constexpr int rounds = 6;
    const test::TemporaryFolder source;
    fill(source, fileCount, fileSize);
    const auto measure = [&](const std::string& program) {
        return measureArchive(
            {.folder = cold(source.path()), .program = program, .retrieves = retrieves});
    };
    // Whichever runs first would also read its program, its libraries and its simulator from the
    // disk, and meet the folder's first write-out.
    for (const auto& program : builds)
        measure(program);
    PairedRuns verification{title + ", their verification", {}, "the build before", {}, "s"};
    // Which the change may leave alone, to show how far the rounds vary by themselves.
    PairedRuns copy{title + ", their copy", {}, "the build before", {}, "s"};
    PairedRuns whole{title + ", the whole " + what, {}, "the build before", {}, "s"};
    for (int round = 0; round < rounds; ++round) {
        // Each round starts with the other of the two, so that neither always follows the other.
        for (const bool isAfter :
             round % 2 == 0 ? std::array{true, false} : std::array{false, true}) {
            const auto figures = measure(builds[isAfter ? 0 : 1]);
            (isAfter ? verification.ours : verification.reference).push_back(figures.verifySeconds);
            (isAfter ? copy.ours : copy.reference).push_back(figures.copySeconds);
            (isAfter ? whole.ours : whole.reference).push_back(figures.totalSeconds);
        }
    }
    scorecard.expectMedianRatioAtMost(0, verification);
    scorecard.expectMedianRatioAtMost(0, copy);
    scorecard.expectMedianRatioAtMost(1.05, whole);
}

/// Many small files, for a change to the work that each file costs, and a few large ones, for one
/// to the work that each byte costs.
void beforeAndAfter(Scorecard& scorecard, std::size_t divisor, const QStringList& only)
{
    const std::size_t smallCount = 50'000 / divisor;
    constexpr std::size_t largeCount = 8;
    const std::size_t largeSize = 256 / divisor * kMebibyte;
    for (const bool retrieves : {false, true}) {
        if (only.contains(retrieves ? "archives" : "retrieves"))
            continue;
        const std::string of = retrieves ? ", retrieved" : "";
        inTurnWithTheBuildBefore(scorecard, fmt::format("{} files of 4 KiB{}", smallCount, of),
                                 smallCount, kSmallFileSize, retrieves);
        inTurnWithTheBuildBefore(
            scorecard, fmt::format("{} MiB in 8 files{}", largeCount * largeSize / kMebibyte, of),
            largeCount, largeSize, retrieves);
    }
}

int run(int argc, char** argv)
{
    const test::TestHome home;
    const QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == kArchiveOption)
        return runMeasuredArchive(arguments.mid(1));

    bool isNumber = false;
    const auto divisor = std::clamp<std::size_t>(arguments.value(0).toUInt(&isNumber), 1, 256);
    if (isNumber)
        arguments.removeFirst();
    const auto wanted = [&](const QString& name) {
        return arguments.isEmpty() || arguments.contains(name);
    };

    Scorecard scorecard;
    if (wanted("large"))
        largeFiles(scorecard, divisor, false);
    if (wanted("small"))
        smallFiles(scorecard, divisor, false);
    if (wanted("hundred"))
        smallArchiveOnAFullTape(scorecard, divisor);
    if (wanted("full")) {
        largeFiles(scorecard, divisor, true);
        smallFiles(scorecard, divisor, true);
    }
    if (wanted("drive"))
        driveRate(scorecard, divisor);
    if (wanted("memory"))
        growth(scorecard, divisor);
    if (arguments.contains("before"))
        beforeAndAfter(scorecard, divisor, arguments);
    return scorecard.exitStatus();
}

} // namespace

/// An error unwinds before it ends the run, so that what the run started stops and its files go.
int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench_transfer: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
