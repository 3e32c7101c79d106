#include "benchmarks/support/Scorecard.h"
#include "platform/FileDescriptor.h"
#include "simulator/model/Refusal.h"
#include "tests/support/SimulatedLibrary.h"

#include <unistd.h>

// A simulated tape has to be well ahead of a real one, or it would hide the engine's speed.

namespace {

using namespace orvane;

constexpr int rounds = 3;
constexpr int chunks = 128;
constexpr std::size_t chunkSize = 4 << 20;
constexpr double megabytes = chunks * chunkSize / 1e6;
constexpr double fastestDrive = 400; // MB/s, LTO-9 and LTO-10.

} // namespace

int main()
{
    std::string chunk = test::randomBytes(chunkSize);
    double writing = 0;
    double reading = 0;
    for (int round = 0; round < rounds; ++round) {
        test::SimulatedLibrary library;
        const FileDescriptor file =
            sim::checked(FileDescriptor::open(library.mount() / "clip", O_RDWR | O_CREAT));
        const auto speedOf = [](const std::function<void()>& step) {
            return megabytes / bench::secondsFor([&] {
                       for (int count = 0; count < chunks; ++count)
                           step();
                   });
        };

        writing = std::max(writing, speedOf([&] { sim::checked(file.write(chunk)); }));
        ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
        ::lseek(file.get(), 0, SEEK_SET);
        const auto buffer = std::as_writable_bytes(std::span(chunk));
        reading = std::max(reading, speedOf([&] { sim::checked(file.read(buffer)); }));
    }

    bench::Scorecard scorecard;
    scorecard.expectRatioAtLeast(
        2, {"Writing a simulated tape", writing, "LTO-9", fastestDrive, "MB/s"});
    scorecard.expectRatioAtLeast(
        2, {"Reading a simulated tape", reading, "LTO-9", fastestDrive, "MB/s"});
    return scorecard.exitStatus();
}
