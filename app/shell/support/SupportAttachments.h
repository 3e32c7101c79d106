#pragma once

#include <string>
#include <vector>

namespace orvane {

/// Writes the Thunderbolt report, the SAS report and the zipped console history afresh, and returns
/// their paths. One that comes out empty says "Device Not Found". Not for the main thread.
std::vector<std::string> writeSupportAttachments(const std::string& consoleFilePath);

} // namespace orvane
