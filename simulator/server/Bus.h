#pragma once

#include "simulator/server/Sockets.h"
#include "simulator/server/SysTree.h"
#include "simulator/server/Trace.h"

#include <list>
#include <set>

namespace orvane::sim {

/// What is plugged in: it gives each device its node, lets one client at a time open it, and
/// carries that client's commands to the Library, spoiling those that a fault asks for.
class Bus {
public:
    Bus(const LibraryFolder& folder, Library& library, Trace& trace);

    void plugDrive(int drive, std::optional<int> nodeNumber = {});
    void unplugDrive(int drive);
    void plugEnclosure(int number);
    void unplugEnclosure(int number);

    /// Nothing while the device is unplugged.
    std::optional<UnitAddress> addressOf(Device device) const;
    QString nodePath(Device device) const;

    /// Opens a plugged drive for an LTFS tool. Returns 0, EBUSY or EACCES.
    int holdForTool(int drive);
    void releaseFromTool(int drive);

    void setAccessDenied(int drive, bool denied);
    void inject(const CommandFault& fault);
    void clearFaults();

    void addWatches(std::vector<Watch>& watches);

    /// Answers the delayed commands that are due, and says how long until the next one is.
    std::chrono::milliseconds answerDueCommands();

private:
    using Time = std::chrono::steady_clock::time_point;

    struct PendingCommand {
        ScsiCommand command;
        qsizetype dataInLength = 0;
        CommandFault fault;
        Time due;
    };

    struct Node {
        Device device;
        UnitAddress address;
        FileDescriptor listener;
        FileDescriptor client;
        std::optional<PendingCommand> pending;
        bool heldByTool = false;
    };

    void addNode(Device device, UnitAddress address, const Identity& identity);
    int freeNodeNumber() const;
    bool isNodeTaken(int number) const;
    void applyPermissions(const Node& node) const;
    int tryToOpen(const Node& node);
    void acceptClient(Node& node);
    void receiveCommand(Node& node);
    CommandFault takeFault(Device device, Opcode opcode);
    void answer(Node& node);

    LibraryFolder m_folder;
    Library& m_library;
    Trace& m_trace;
    SysTree m_tree;
    std::list<Node> m_nodes;
    int m_nextTarget = 0;
    std::set<int> m_enclosures;
    std::set<int> m_deniedDrives;
    std::vector<CommandFault> m_faults;
};

} // namespace orvane::sim
