// How long the main window ever keeps its user waiting. An argument divides all the sizes.

#include "app/flows/QVLMainViewModel.h"
#include "benchmarks/support/Scorecard.h"
#include "engine/QVLTransferController.h"
#include "tapekit/content/QVTLTFSSelectableFileItem.h"
#include "tests/support/TestHome.h"
#include "tests/support/windows/FlowSteps.h"
#include "tests/support/windows/RunningApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <fmt/core.h>

#include <numeric>
#include <random>

using namespace orvane;
using namespace orvane::test;
using bench::Scorecard;

namespace {

constexpr int kFolderSize = 100'000;
constexpr int kFoldersOnTape = 10;
constexpr int kFilesPerReel = 1000;
constexpr int kSettleMilliseconds = 200;

/// Notes the longest time for which the event loop has not come round.
class StallMeter {
public:
    StallMeter()
    {
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        m_heartbeat.callOnTimeout([this] {
            m_longest = std::max(m_longest, m_sinceBeat.nsecsElapsed());
            m_sinceBeat.start();
        });
        m_heartbeat.start(1ms);
        m_sinceBeat.start();
    }

    /// Lets the window draw itself first.
    double longestMilliseconds() const
    {
        QTest::qWait(kSettleMilliseconds);
        return double(m_longest) / 1e6;
    }

private:
    QTimer m_heartbeat;
    QElapsedTimer m_sinceBeat;
    qint64 m_longest = 0;
};

sim::LibraryDescription oneTape()
{
    return sim::LibraryDescription::singleDrive({.barcode = "SIM001L8", .volumeName = "Bench"});
}

std::string frameName(int number)
{
    return fmt::format("A001C003_240305_R1AB.{:07}.dpx", number);
}

void archiveSmallFiles(Scorecard& scorecard, int fileCount)
{
    const TemporaryFolder source;
    for (int file = 0; file < fileCount; ++file)
        source.write(fmt::format("Reel {}/{}", file / kFilesPerReel, frameName(file)), "frame");

    RunningApp app(oneTape());
    app.clickTab(MainTab::archive);
    dropPaths({source.path()});
    clickButton("nextButton");
    app.mount();
    click(app.tile());
    Clock::setRate(1);
    QTest::qWait(kSettleMilliseconds);

    const StallMeter meter;
    clickButton("addTransfersButton");
    const auto& list = app.window()->mainViewModel().archiveFlow().transfersViewModel();
    const auto transfer = list.transferControllers().at(0);
    if (!waitUntil([&] { return transfer->isFinished(); }, 1h)
        || transfer->state() != QVLTransferState::Success)
        throw std::runtime_error("The archive did not complete");

    scorecard.expectRatioAtMost(
        1, {fmt::format("Longest stall while {} files are archived", fileCount),
            meter.longestMilliseconds(), "limit", 50, "ms"});
}

/// Only the index matters to the browser, so the items need not be on the cartridge.
void fillIndex(QVTLTFSFileItem& root, int folderSize)
{
    std::vector<int> numbers(folderSize);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::ranges::shuffle(numbers, std::mt19937());
    for (int reel = 0; reel < kFoldersOnTape; ++reel) {
        auto* folder =
            root.addChildWithStatus(fmt::format("Reel {}", reel), {}, {.st_mode = S_IFDIR}, false);
        for (const int number : numbers)
            folder->addChildWithStatus(frameName(number), {}, {.st_mode = S_IFREG}, false);
    }
}

void browseLargeTape(Scorecard& scorecard, int folderSize)
{
    RunningApp app(oneTape());
    app.clickTab(MainTab::retrieve);
    app.mount();
    Clock::setRate(1);
    fillIndex(*app.drive()->rootFileItem(), folderSize);

    const StallMeter meter;
    for (const Work& action : std::initializer_list<Work>{
             [&] { app.chooseTileItem("selectMenuItem"); },
             [] { clickBrowserRow("Reel 3"); },
             [] { tickBrowserRow("Reel 3"); },
             [] { clickButton("Select"); },
         }) {
        action();
        QTest::qWait(kSettleMilliseconds);
    }
    if (app.drive()->rootFileItem()->amountOfSelectedChildren() != std::uint64_t(folderSize))
        throw std::runtime_error("The folder was not ticked");

    scorecard.expectRatioAtMost(
        1, {fmt::format("Longest stall while {} of {} items are opened and ticked", folderSize,
                        folderSize * kFoldersOnTape),
            meter.longestMilliseconds(), "limit", 200, "ms"});
}

int run(int argc, char** argv)
{
    const TestHome home;
    const QApplication application(argc, argv);
    const int divisor = std::clamp(QApplication::arguments().value(1).toInt(), 1, 1000);

    Scorecard scorecard;
    archiveSmallFiles(scorecard, kFolderSize / divisor);
    browseLargeTape(scorecard, kFolderSize / divisor);
    return scorecard.exitStatus();
}

} // namespace

/// An error unwinds before it ends the run, so that what the run started stops and its files go.
int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "bench_window: {}\n", error.what());
        return EXIT_FAILURE;
    }
}
