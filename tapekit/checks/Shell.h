#pragma once

#include "platform/ChildProcess.h"

namespace orvane {

/// Runs a tool to its end and returns all that it printed, whatever its exit status. The text is
/// empty when the tool could not be started or printed something other than UTF-8. It blocks.
QString runCommand(const Command& command);

/// For troubles that are not worth the user's attention.
void writeToStandardOutput(const QString& line);

} // namespace orvane
