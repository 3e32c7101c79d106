// A console line must cost about the same whether the history is empty or full.

#include "app/base/QVISession.h"
#include "app/base/QVLWindowController.h"
#include "app/drawing/Look.h"
#include "app/shell/console/QVLConsoleViewModel.h"
#include "app/shell/console/QVLConsoleWindowController.h"
#include "benchmarks/support/Scorecard.h"
#include "platform/Log.h"
#include "tests/support/TestHome.h"

#include <QApplication>

using namespace orvane;

namespace {

struct Scenario {
    const char* title;
    bool isWindowOpen;
    int linesPerTurn; ///< Of the event loop.
    int turns;
};

constexpr Scenario kScenarios[] = {
    {"A line, console closed", false, 100, 500},
    {"A line, console open", true, 1, 1000},
    {"A line in a burst, console open", true, 100, 300},
};
constexpr int kRounds = 3;
constexpr int kWarmUpLines = 100;

QString lineNumber(int number)
{
    return QString("Copied /media/card/A001C%1.mov and verified it").arg(number);
}

std::string fullHistory()
{
    std::string history;
    for (int number = 0; std::ssize(history) < ConsoleBuffer::kLimit; ++number)
        history += "2024-03-05 14:07:09 <Orvane> " + lineNumber(number).toStdString() + '\n';
    return history;
}

void logLines(int turns, int linesPerTurn)
{
    for (int turn = 0; turn < turns; ++turn) {
        for (int line = 0; line < linesPerTurn; ++line)
            sendLogMessage(lineNumber(turn * linesPerTurn + line));
        QApplication::processEvents();
    }
}

double microsecondsPerLine(const Scenario& scenario, const std::string& history)
{
    test::writeFile(QVLConsoleViewModel::consoleFilePath(), history);
    QVLConsoleWindowController console("Console");
    if (scenario.isWindowOpen)
        showWindow(&console);
    logLines(kWarmUpLines, 1);

    const double seconds =
        bench::secondsFor([&] { logLines(scenario.turns, scenario.linesPerTurn); });
    return seconds * 1e6 / (scenario.turns * scenario.linesPerTurn);
}

} // namespace

int main(int argc, char** argv)
{
    const test::TestHome home;
    const QApplication application(argc, argv);
    applyApplicationLook();

    const std::string history = fullHistory();
    bench::Scorecard scorecard;
    for (const Scenario& scenario : kScenarios) {
        double full = std::numeric_limits<double>::max();
        double empty = full;
        for (int round = 0; round < kRounds; ++round) {
            full = std::min(full, microsecondsPerLine(scenario, history));
            empty = std::min(empty, microsecondsPerLine(scenario, {}));
        }
        scorecard.expectRatioAtMost(2, {scenario.title, full, "empty history", empty, "µs"});
    }
    QVISession::endSession();
    return scorecard.exitStatus();
}
