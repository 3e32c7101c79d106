#pragma once

#include "simulator/server/Machine.h"

namespace orvane::sim {

/// Serves one library folder, on one thread. The folder is ready for use once this is constructed.
class Server {
public:
    /// `owner` is a process whose end is to stop the simulator too. `tools`, when given, replaces
    /// the description's prefix of real LTFS tools; an empty one means the simulator's own.
    Server(const LibraryFolder& folder, const std::filesystem::path& toolPrograms,
           std::optional<int> owner, const std::optional<QString>& tools = {});

    /// Returns after a stop command, a signal or the owner's end, with no tool or mount left.
    void run();

private:
    std::vector<Watch> watches();
    void serveControl(int connection);
    void shutDown();

    LibraryFolder m_folder;
    FileDescriptor m_stopper; ///< Closed last: that tells its caller that the folder is free.
    FileDescriptor m_lock;
    FileDescriptor m_signals;
    std::optional<int> m_ownerPid;
    FileDescriptor m_owner;
    Machine m_machine;
    FileDescriptor m_listener;
    std::map<int, FileDescriptor> m_connections;
};

} // namespace orvane::sim
