#pragma once

#include <string>
#include <vector>

namespace orvane {

/// Finds the drafts of transfer logs and hash lists that a run left when it was killed, and keeps
/// each under a name of its own that says it was cut off, naming it in the console. A cut-off log
/// stays readable in the transfer-log folder, with a last line that says it stops short; a cut-off
/// hash list keeps an extension that no reader of hash lists takes for a whole one.
///
/// Call it once as the program starts, before any transfer can write a draft. Returns the paths
/// that the drafts are kept at.
std::vector<std::string> keepCutOffRecords();

} // namespace orvane
