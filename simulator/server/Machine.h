#pragma once

#include "simulator/server/ToolRuns.h"

namespace orvane::sim {

/// Everything that one simulator keeps. The Server owns it, and runs it on its one thread.
struct Machine {
    Machine(const LibraryFolder& folder, const std::optional<QString>& tools)
        : library(folder, tools)
        , trace(folder, library)
        , bus(folder, library, trace)
        , tools(folder, library, bus, trace)
    {}

    void clearFaults()
    {
        library.clearFaults();
        bus.clearFaults();
        tools.clearFaults();
    }

    Library library;
    Trace trace;
    Bus bus;
    ToolRuns tools;
    bool isStopping = false;
};

} // namespace orvane::sim
