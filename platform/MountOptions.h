#pragma once

#include <string>
#include <vector>

namespace orvane {

/// A FUSE program's arguments without empty words, empty options and the "-o" pairs that this
/// system's FUSE refuses: volicon, volname and daemon_timeout. A pair goes whole, because a volume
/// name may hold commas.
std::vector<std::string> withoutRefusedMountOptions(std::vector<std::string> arguments);

} // namespace orvane
