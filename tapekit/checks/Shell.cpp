#include "tapekit/checks/Shell.h"

#include "platform/Text.h"

#include <cstdio>

namespace orvane {

QString runCommand(const Command& command)
{
    constexpr auto patience = 2min;
    const auto run = runProcess(command, patience);
    if (!run) {
        writeToStandardOutput(run.error().toString());
        return {};
    }
    const std::string output = run->standardOutput + run->standardError;
    return isValidUtf8(output) ? toQString(output) : QString();
}

void writeToStandardOutput(const QString& line)
{
    std::puts(qUtf8Printable(line));
    std::fflush(stdout);
}

} // namespace orvane
