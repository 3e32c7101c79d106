#pragma once

#include "simulator/model/ToolGrant.h"
#include "simulator/server/Bus.h"

namespace orvane::sim {

/// The LTFS tools that are running, each known by its control connection, and the drives they hold.
class ToolRuns {
public:
    struct Run {
        Tool tool = Tool::Mount;
        int pid = 0;
        std::optional<Device> device; ///< The drive that it asked for.
        bool holdsDrive = false;
        QString mountPoint;
        bool mayBeDelayed = true; ///< Until the faults are cleared.
    };

    ToolRuns(const LibraryFolder& folder, Library& library, Bus& bus, Trace& trace);

    ToolGrant start(int connection, const ToolRequest& request);
    void mounted(int connection, int pid, const QString& mountPoint);
    void note(int connection, TraceEntry::Kind event);
    void end(int connection); ///< Any connection may be given.

    /// Throws when the tool has lost its drive.
    Drive& driveOf(int connection);

    const Run* holderOf(int drive) const;
    int count() const { return static_cast<int>(m_runs.size()); }

    void cutOff(int drive); ///< Before the drive is unplugged.
    void kill(int drive);

    /// Gives the tools a moment to leave, kills those that stay, and clears their mounts.
    void finishAll();

    void inject(const ToolFault& fault) { m_faults.push_back(fault); }
    void clearFaults();
    bool isDelayed(int connection) const { return m_runs.at(connection).mayBeDelayed; }

private:
    std::vector<ListedDrive> deviceList() const;
    std::optional<Device> driveFor(const ToolRequest& request) const;
    std::optional<ToolFault> takeFault(Tool tool);
    void hold(Run& run, ToolGrant& grant);
    void release(Run& run);

    LibraryFolder m_folder;
    Library& m_library;
    Bus& m_bus;
    Trace& m_trace;
    std::map<int, Run> m_runs;
    std::vector<ToolFault> m_faults;
};

} // namespace orvane::sim
