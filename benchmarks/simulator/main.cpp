#include "benchmarks/support/Scorecard.h"
#include "platform/FileDescriptor.h"
#include "simulator/model/Refusal.h"
#include "tests/support/SimulatedLibrary.h"

#include <fmt/core.h>
#include <unistd.h>

// A simulated tape has to be well ahead of a real one, or it would hide the engine's speed. The
// real LTFS tools, on their file tape backend behind the simulated drives, are shown beside it.

namespace {

using namespace orvane;

constexpr int rounds = 3;
constexpr int chunks = 128;
constexpr std::size_t chunkSize = 4 << 20;
constexpr double megabytes = chunks * chunkSize / 1e6;
constexpr double fastestDrive = 400; // MB/s, LTO-9 and LTO-10.
const QString realTools = REAL_LTFS_TOOLS;

struct Rates {
    double writing = 0;
    double reading = 0;
};

bool hasRealTools()
{
    return ::access((realTools + "/bin/ltfs").toLocal8Bit().constData(), X_OK) == 0;
}

/// The best of this round and the earlier ones.
void measure(Rates& best, const std::optional<QString>& tools)
{
    sim::LibraryDescription description = sim::LibraryDescription::standard();
    description.tools = tools;
    test::SimulatedLibrary library(description);
    std::string chunk = test::randomBytes(chunkSize);
    const FileDescriptor file =
        sim::checked(FileDescriptor::open(library.mount() / "clip", O_RDWR | O_CREAT));
    const auto speedOf = [](const std::function<void()>& step) {
        return megabytes / bench::secondsFor([&] {
                   for (int count = 0; count < chunks; ++count)
                       step();
               });
    };

    best.writing = std::max(best.writing, speedOf([&] { sim::checked(file.write(chunk)); }));
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
    ::lseek(file.get(), 0, SEEK_SET);
    const auto buffer = std::as_writable_bytes(std::span(chunk));
    best.reading = std::max(best.reading, speedOf([&] { sim::checked(file.read(buffer)); }));
}

int run()
{
    const bool comparesRealTools = hasRealTools();
    Rates simulated;
    Rates real;
    for (int round = 0; round < rounds; ++round) {
        measure(simulated, std::nullopt);
        if (comparesRealTools)
            measure(real, realTools);
    }

    bench::Scorecard scorecard;
    scorecard.expectRatioAtLeast(
        2, {"Writing a simulated tape", simulated.writing, "LTO-9", fastestDrive, "MB/s"});
    scorecard.expectRatioAtLeast(
        2, {"Reading a simulated tape", simulated.reading, "LTO-9", fastestDrive, "MB/s"});
    if (!comparesRealTools) {
        fmt::print("The real LTFS tools are not built ({}); tools/build-ltfs builds them.\n",
                   realTools.toStdString());
        return scorecard.exitStatus();
    }
    scorecard.show({"Writing a tape, the real LTFS tools beside the simulator's", simulated.writing,
                    "real tools, file backend", real.writing, "MB/s", "simulator"});
    scorecard.show({"Reading a tape, the real LTFS tools beside the simulator's", simulated.reading,
                    "real tools, file backend", real.reading, "MB/s", "simulator"});
    return scorecard.exitStatus();
}

} // namespace

/// An error unwinds before it ends the run, so that what the run started stops and its files go.
int main()
{
    try {
        return run();
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench_simulator: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
