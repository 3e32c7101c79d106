#include "simulator/server/ToolRuns.h"

#include "platform/ChildProcess.h"
#include "platform/MountTable.h"
#include "simulator/model/Refusal.h"

#include <tuple>

namespace orvane::sim {

namespace {

constexpr std::chrono::seconds gracePeriod{10};

void killAfter(std::chrono::milliseconds grace, int pid)
{
    const FileDescriptor process = watchProcess(pid);
    if (!process || waitForInput(process, grace))
        return;
    ::kill(pid, SIGKILL);
    waitForInput(process, gracePeriod);
}

} // namespace

ToolRuns::ToolRuns(const LibraryFolder& folder, Library& library, Bus& bus, Trace& trace)
    : m_folder(folder)
    , m_library(library)
    , m_bus(bus)
    , m_trace(trace)
{}

ToolGrant ToolRuns::start(int connection, const ToolRequest& request)
{
    Run& run = m_runs[connection] = {request.tool, request.pid, driveFor(request)};
    m_trace.record({.kind = TraceEntry::Kind::ToolStarted,
                    .device = run.device,
                    .tool = run.tool,
                    .arguments = request.arguments});

    ToolGrant grant{.fault = takeFault(run.tool), .deviceList = deviceList()};
    if (run.device)
        hold(run, grant);
    return grant;
}

void ToolRuns::mounted(int connection, int pid, const QString& mountPoint)
{
    Run& run = m_runs.at(connection);
    run.pid = pid;
    run.mountPoint = mountPoint;
    note(connection, TraceEntry::Kind::Mounted);
}

void ToolRuns::note(int connection, TraceEntry::Kind event)
{
    const Run& run = m_runs.at(connection);
    m_trace.record({.kind = event, .device = run.device, .tool = run.tool});
}

void ToolRuns::end(int connection)
{
    if (!m_runs.contains(connection))
        return;
    note(connection, TraceEntry::Kind::ToolEnded);
    Run& run = m_runs.at(connection);
    if (run.holdsDrive) {
        if (Cartridge* cartridge = m_library.drive(run.device->drive).cartridge())
            cartridge->takeWhatToolsWrote();
    }
    release(run);
    m_runs.erase(connection);
}

Drive& ToolRuns::driveOf(int connection)
{
    const Run& run = m_runs.at(connection);
    if (!run.holdsDrive)
        refuse("The drive has gone");
    return m_library.drive(run.device->drive);
}

const ToolRuns::Run* ToolRuns::holderOf(int number) const
{
    for (const auto& [connection, run] : m_runs) {
        if (run.holdsDrive && run.device == drive(number))
            return &run;
    }
    return nullptr;
}

void ToolRuns::cutOff(int number)
{
    for (auto& [connection, run] : m_runs) {
        if (run.device == drive(number))
            release(run);
    }
}

void ToolRuns::kill(int drive)
{
    const Run* holder = holderOf(drive);
    if (!holder)
        refuse("No tool holds the drive");
    killAfter({}, holder->pid);
}

void ToolRuns::finishAll()
{
    // Our own ltfs leaves when its connection closes; a real one when its volume is unmounted.
    if (m_library.description().tools) {
        for (const auto& [connection, run] : m_runs) {
            if (!run.mountPoint.isEmpty()) // failing, the kill below ends the tool
                std::ignore =
                    runProcess({.program = "fusermount3",
                                .arguments = {"-uq", "--", run.mountPoint.toStdString()}});
        }
    }
    for (const auto& [connection, run] : m_runs)
        killAfter(gracePeriod, run.pid);

    // Real tools name the cartridge's folder as the source.
    const std::string ourSources = "ltfs:" + (m_folder.dev() / "").string();
    const std::string realSources = "ltfs:" + (m_folder.root / "cartridges" / "").string();
    for (const Mount& mount : mountTable()) {
        if (mount.source.starts_with(ourSources) || mount.source.starts_with(realSources))
            // Failing, the mount is still there, and the test program that made it fails for it.
            std::ignore = runProcess(
                {.program = "fusermount3", .arguments = {"-uzq", "--", mount.mountPoint}});
    }
}

void ToolRuns::clearFaults()
{
    m_faults.clear();
    for (auto& [connection, run] : m_runs)
        run.mayBeDelayed = false;
}

std::vector<ListedDrive> ToolRuns::deviceList() const
{
    std::vector<ListedDrive> list;
    for (int number = 0; number < m_library.driveCount(); ++number) {
        if (const std::optional<UnitAddress> address = m_bus.addressOf(drive(number)))
            list.push_back({m_bus.nodePath(drive(number)),
                            QString::fromStdString(address->text('.')),
                            m_library.description().drives[number]});
    }
    // Against the order of discovery, which a caller must not rely on.
    std::ranges::sort(list, std::greater(), &ListedDrive::node);
    return list;
}

std::optional<Device> ToolRuns::driveFor(const ToolRequest& request) const
{
    const std::vector<ListedDrive> list = deviceList();
    const bool takesFirst = request.tool == Tool::Mount && !list.empty();
    const QString node = request.node.value_or(takesFirst ? list.front().node : QString());
    for (int number = 0; number < m_library.driveCount(); ++number) {
        if (!node.isEmpty() && m_bus.nodePath(drive(number)) == node)
            return drive(number);
    }
    return std::nullopt;
}

std::optional<ToolFault> ToolRuns::takeFault(Tool tool)
{
    for (ToolFault& fault : m_faults) {
        if (fault.tool == tool && fault.count > 0) {
            --fault.count;
            return fault;
        }
    }
    return std::nullopt;
}

void ToolRuns::hold(Run& run, ToolGrant& grant)
{
    grant.node = m_bus.nodePath(*run.device);
    grant.openError = m_bus.holdForTool(run.device->drive);
    run.holdsDrive = grant.openError == 0;
    Drive& held = m_library.drive(run.device->drive);
    if (!run.holdsDrive || !held.cartridge())
        return;

    held.becomeReady();
    held.cartridge()->inUse = true;
    grant.cartridge = held.cartridge()->description;
    grant.ticket = ++held.cartridge()->controls->ticket;
}

void ToolRuns::release(Run& run)
{
    if (!std::exchange(run.holdsDrive, false))
        return;
    m_bus.releaseFromTool(run.device->drive);
    if (Cartridge* cartridge = m_library.drive(run.device->drive).cartridge()) {
        cartridge->inUse = false;
        ++cartridge->controls->ticket;
    }
}

} // namespace orvane::sim
