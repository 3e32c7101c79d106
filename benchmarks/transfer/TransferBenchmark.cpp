#include "benchmarks/support/Scorecard.h"
#include "benchmarks/transfer/MeasuredArchive.h"
#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/StreamingFile.h"
#include "simulator/model/Refusal.h"
#include "tests/support/SimulatedLibrary.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestHome.h"

#include <fmt/core.h>

// Archives to a simulated tape beside the standard tools doing the same work. Both start with cold
// caches, and both compare what the media hold: the tools' pages are dropped, off the clock,
// between their copy and their comparison. `bench_transfer N` does an Nth of the work, to see that
// it runs: the targets are set for the whole.

namespace {

using namespace orvane;
using namespace orvane::bench;

constexpr std::size_t kMebibyte = 1 << 20;
constexpr std::size_t kSmallFileSize = 4096;
constexpr std::size_t kFilesPerFolder = 1000;
constexpr qint64 kDriveBytesPerSecond = 400'000'000;

void forEachFile(const std::string& folder, const std::function<void(const FileDescriptor&)>& visit)
{
    qvl_enumerateDirectory(folder, [&](const std::string& path, const struct stat& status, bool&) {
        if (S_ISREG(status.st_mode))
            visit(sim::checked(FileDescriptor::open(path, O_RDONLY)));
    });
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

/// The seconds that two shell scripts take, which get the source as $1 and the copy as $2.
double secondsForTools(const std::string& source, const char* copy, const char* compare)
{
    test::SimulatedLibrary library;
    const std::string onTape = library.mount() / "copy";
    const auto run = [&](const char* script) {
        return secondsFor([&] {
            if (sim::checked(runProcess({"sh", {"-ec", script, "sh", source, onTape}})).exit.code
                != 0)
                throw std::runtime_error(fmt::format("'{}' failed", script));
        });
    };

    cold(source);
    const double copySeconds = run(copy);
    cold(source);
    cold(onTape);
    return copySeconds + run(compare);
}

void largeFiles(Scorecard& scorecard, std::size_t divisor)
{
    constexpr std::size_t fileCount = 8;
    const std::size_t fileSize = 256 / divisor * kMebibyte;
    const test::TemporaryFolder source;
    fill(source, fileCount, fileSize);

    const double tools = secondsForTools(source.path(), R"(cp -a "$1" "$2"; sync -f "$2")",
                                         R"(xxh64sum "$1"/*/* & xxh64sum "$2"/*/*; wait $!)");
    scorecard.expectRatioAtMost(0.95, {"8 large files, copied and verified",
                                       measureArchive(cold(source.path())).totalSeconds,
                                       "cp, sync, xxh64sum", tools, "s"});

    const auto megabytes = static_cast<double>(fileCount * fileSize) / 1e6;
    for (const std::string checksum : {"xxhash64be", "md5"}) {
        const auto figures = measureArchive(cold(source.path()), checksum, kDriveBytesPerSecond);
        for (const auto& [step, seconds] : {std::pair{"Copy", figures.copySeconds},
                                            std::pair{"Verification", figures.verifySeconds}}) {
            scorecard.expectRatioAtLeast(
                0.97, {fmt::format("{} on a limited drive, {}", step, checksum),
                       megabytes / seconds, "the drive", kDriveBytesPerSecond / 1e6, "MB/s"});
        }
    }
}

void smallFiles(Scorecard& scorecard, std::size_t divisor)
{
    const std::size_t fileCount = 50'000 / divisor;
    const test::TemporaryFolder source;
    fill(source, fileCount, kSmallFileSize);

    const double tools = secondsForTools(source.path(), R"(rsync -a "$1/" "$2"; sync -f "$2")",
                                         R"(rsync -acn "$1/" "$2")");
    scorecard.expectRatioAtMost(0.85,
                                {fmt::format("{} small files, copied and verified", fileCount),
                                 measureArchive(cold(source.path())).totalSeconds,
                                 "rsync, sync, rsync -acn", tools, "s"});
}

void growth(Scorecard& scorecard, std::size_t divisor)
{
    const auto measure = [](std::size_t fileCount, std::size_t fileSize) {
        const test::TemporaryFolder source;
        fill(source, fileCount, fileSize);
        return measureArchive(cold(source.path()));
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
}

} // namespace

int main(int argc, char** argv)
{
    const test::TestHome home;
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == kArchiveOption)
        return runMeasuredArchive(arguments.mid(1));

    const auto divisor = std::clamp<std::size_t>(arguments.value(0).toUInt(), 1, 256);
    Scorecard scorecard;
    largeFiles(scorecard, divisor);
    smallFiles(scorecard, divisor);
    growth(scorecard, divisor);
    return scorecard.exitStatus();
}
