#include "benchmarks/support/Scorecard.h"
#include "platform/ChildProcess.h"
#include "platform/Paths.h"
#include "tapekit/content/QVTLTOTapeContentEnumerator.h"
#include "tests/support/TemporaryFolder.h"

#include <fmt/format.h>

#include <malloc.h>

// Shows that the trees grow in step with the tape, and that the walk keeps up with find.

using namespace orvane;
using bench::secondsFor;

namespace {

using Item = QVTLTFSSelectableFileItem;

constexpr int kItems = 1'000'000;
constexpr int kItemsPerFolder = 100;
constexpr int kItemsPerSelectedPath = 100;
constexpr int kRealFiles = 100'000;
constexpr int kRounds = 5;

struct Measurement {
    std::vector<std::pair<const char*, double>> steps;
    double seconds = 0;
    double bytesPerItem = 0;
};

double allocatedBytes()
{
    const auto heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

/// A tenth of the items lie in one folder, the rest in small ones.
std::string folderName(int number, int count)
{
    return number < count / 10 ? "Frames" : fmt::format("Reel {}", number / kItemsPerFolder);
}

/// Scattered, as a file system would list them.
std::string fileName(int number)
{
    constexpr std::uint32_t kScatter = 2654435761U;
    return fmt::format("A001_C002.{:010}.exr", static_cast<std::uint32_t>(number) * kScatter);
}

std::unique_ptr<Item> buildTree(int count)
{
    auto root = std::make_unique<Item>("/tape");
    struct stat status {};
    status.st_size = 1;
    for (int number = 0; number < count; ++number) {
        const std::array names = {folderName(number, count), fileName(number)};
        root->addChildrenFromComponents(names, names, status);
    }
    return root;
}

void selectPaths(Item& root, int count)
{
    root.deselect();
    for (int number = 0; number < count; number += kItemsPerSelectedPath)
        root.updateSelectionWithPath(
            fmt::format("/tape/{}/{}", folderName(number, count), fileName(number)));
    if (root.selectedSize() * kItemsPerSelectedPath != static_cast<std::uint64_t>(count))
        throw std::logic_error("The selection is wrong.");
    root.select();
}

void compareBothWays(Item& tape, Item& disk, int count)
{
    for (auto* source : disk.children())
        source->findDuplicatesInContentsOfTapeFileItem(tape);
    const auto archived = disk.duplicateCount();
    disk.resetDuplicate();
    tape.findDuplicatesInContentsOfDiskFileItem(disk);
    if (archived != static_cast<std::uint64_t>(count) || tape.duplicateCount() != archived)
        throw std::logic_error("The comparison is wrong.");
}

Measurement measureTrees(int count)
{
    // Both sizes start without memory left over from an earlier round.
    malloc_trim(0);
    const double bytesBefore = allocatedBytes();
    std::unique_ptr<Item> tape;
    std::unique_ptr<Item> disk;

    Measurement result;
    const auto step = [&](const char* name, const Work& work) {
        result.seconds += result.steps.emplace_back(name, secondsFor(work)).second;
    };
    step("build", [&] { tape = buildTree(count); });
    step("copy", [&] { disk = tape->copy(); });
    step("sort", [&] { tape->sortAlphaNumerically(); });
    step("select", [&] { selectPaths(*tape, count); });
    step("compare", [&] { compareBothWays(*tape, *disk, count); });
    disk.reset();
    result.bytesPerItem = (allocatedBytes() - bytesBefore) / count;
    return result;
}

Measurement fastestRound(int count)
{
    std::vector<Measurement> rounds(kRounds);
    std::ranges::generate(rounds, [count] { return measureTrees(count); });
    const auto fastest = std::ranges::min(rounds, {}, &Measurement::seconds);
    fmt::print("{:>9} items:", count);
    for (const auto& [name, seconds] : fastest.steps)
        fmt::print("  {} {:.3f} s", name, seconds);
    fmt::print("\n");
    return fastest;
}

void scoreTrees(bench::Scorecard& scorecard)
{
    constexpr double kBytesAllowed = 350;
    const auto small = fastestRound(kItems / 10);
    const auto large = fastestRound(kItems);
    scorecard.expectRatioAtMost(
        13, {"Trees of 1,000,000 items", large.seconds, "a tenth of the size", small.seconds, "s"});
    scorecard.expectRatioAtMost(
        1, {"Memory per item", large.bytesPerItem, "the allowance", kBytesAllowed, "bytes"});
}

void scoreWalk(bench::Scorecard& scorecard)
{
    const test::TemporaryFolder folder;
    for (int number = 0; number < kRealFiles; ++number)
        folder.write(joinPath(folderName(number, kRealFiles), fileName(number)));

    const QVTLTOTapeContentEnumerator enumerator(
        folder.path(), [](const auto&) { return true; }, [](auto&) {}, {});
    const Command find{"find", {folder.path(), "-fprintf", "/dev/null", "%s %T@"}};
    double ours = std::numeric_limits<double>::max();
    double reference = ours;
    for (int round = 0; round < kRounds; ++round) {
        std::unique_ptr<Item> tree;
        ours = std::min(ours, secondsFor([&] { tree = enumerator.readTree().value(); }));
        reference = std::min(reference, secondsFor([&] { runProcess(find).value(); }));
    }
    scorecard.expectRatioAtMost(1.5, {"Walking 100,000 files", ours, "find", reference, "s"});
}

} // namespace

int main()
{
    bench::Scorecard scorecard;
    scoreTrees(scorecard);
    scoreWalk(scorecard);
    return scorecard.exitStatus();
}
