#pragma once

#include "simulator/tools/ToolSession.h"

namespace orvane::sim {

/// The command line of ltfs. What it does not know itself it leaves to FUSE.
struct MountOptions {
    /// Throws for a sync type that does not exist.
    static MountOptions parse(const Arguments& arguments);

    std::optional<std::string> device;
    bool listsDevices = false;
    bool ejects = false;
    bool syncsOnClose = false;
    std::optional<std::chrono::minutes> syncPeriod = std::chrono::minutes(5);
    Arguments fuseArguments;
};

} // namespace orvane::sim
