#include "simulator/server/Bus.h"

#include "platform/ScsiWire.h"
#include "simulator/model/Refusal.h"

namespace orvane::sim {

using namespace std::chrono_literals;

namespace {

constexpr quint64 firstSasAddress = 0x5000'E111'0000'0001;
constexpr quint64 changerSasOffset = 0x1'0000;
constexpr int checkCondition = 0x02;
constexpr int driverHasSense = 0x08;

std::chrono::steady_clock::time_point now()
{
    return std::chrono::steady_clock::now();
}

scsiwire::Reply replyFor(const ScsiAnswer& answer, const CommandFault& fault)
{
    scsiwire::Reply reply;
    reply.status = static_cast<std::uint8_t>(fault.status);
    reply.hostStatus = static_cast<std::uint16_t>(fault.hostStatus);
    if (!answer.sense)
        return reply;

    const QByteArray sense = senseData(*answer.sense, fault.descriptorSense);
    std::ranges::copy(sense, reply.sense.begin());
    reply.senseLength = static_cast<std::uint8_t>(sense.size());
    reply.driverStatus = driverHasSense;
    if (reply.status == 0)
        reply.status = checkCondition;
    return reply;
}

} // namespace

Bus::Bus(const LibraryFolder& folder, Library& library, Trace& trace)
    : m_folder(folder)
    , m_library(library)
    , m_trace(trace)
    , m_tree(folder, library.description().adapterBound)
{
    const LibraryDescription& description = library.description();
    for (int number = 0; number < std::ssize(description.enclosures); ++number) {
        if (description.enclosures[number].plugged)
            plugEnclosure(number);
    }
    for (int number = 0; number < library.driveCount(); ++number) {
        if (description.drives[number].plugged && description.adapterBound)
            plugDrive(number);
    }
}

void Bus::plugDrive(int number, std::optional<int> nodeNumber)
{
    const Identity identity = m_library.drive(number).identity();
    if (addressOf(drive(number)) || (nodeNumber && isNodeTaken(*nodeNumber)))
        refuse("The drive is plugged in already, or the node is taken");

    const int target = m_nextTarget++;
    addNode(drive(number), {target, 0, nodeNumber.value_or(freeNodeNumber())}, identity);
    const LibraryDescription& described = m_library.description();
    const std::optional<int> around = described.changerAround(inDrive(number));
    if (!around)
        return;
    const ChangerDescription& robot = *described.drives[*around].changer;
    const UnitAddress address = robot.ownTarget ? UnitAddress{m_nextTarget++, 0, freeNodeNumber()}
                                                : UnitAddress{target, 1, freeNodeNumber()};
    addNode(changer(number), address, m_library.changer(number).identity());
}

void Bus::unplugDrive(int number)
{
    if (!addressOf(drive(number)))
        refuse("The drive is not plugged in");
    for (const Device device : {changer(number), drive(number)}) {
        if (const std::optional<UnitAddress> address = addressOf(device))
            m_tree.removeUnit(*address);
    }
    m_nodes.remove_if([&](const Node& node) { return node.device.drive == number; });
}

void Bus::plugEnclosure(int number)
{
    const std::vector<EnclosureDescription>& enclosures = m_library.description().enclosures;
    if (number < 0 || number >= std::ssize(enclosures) || !m_enclosures.insert(number).second)
        refuse("There is no such enclosure, or it is plugged in already");
    m_tree.addEnclosure(number, enclosures[number]);
}

void Bus::unplugEnclosure(int number)
{
    if (!m_enclosures.erase(number))
        refuse("The enclosure is not plugged in");
    m_tree.removeEnclosure(number);
}

std::optional<UnitAddress> Bus::addressOf(Device device) const
{
    const auto node = std::ranges::find(m_nodes, device, &Node::device);
    return node == m_nodes.end() ? std::nullopt : std::optional(node->address);
}

QString Bus::nodePath(Device device) const
{
    const std::optional<UnitAddress> address = addressOf(device);
    return address ? QString::fromStdString(m_folder.node(address->node)) : QString();
}

int Bus::holdForTool(int number)
{
    Node& node = *std::ranges::find(m_nodes, drive(number), &Node::device);
    const int error = tryToOpen(node);
    if (error == 0)
        node.heldByTool = true;
    return error;
}

void Bus::releaseFromTool(int number)
{
    std::ranges::find(m_nodes, drive(number), &Node::device)->heldByTool = false;
}

void Bus::setAccessDenied(int drive, bool denied)
{
    if (denied)
        m_deniedDrives.insert(drive);
    else
        m_deniedDrives.erase(drive);
    for (const Node& node : m_nodes)
        applyPermissions(node);
}

void Bus::inject(const CommandFault& fault)
{
    m_faults.push_back(fault);
}

void Bus::clearFaults()
{
    m_faults.clear();
    while (!m_deniedDrives.empty())
        setAccessDenied(*m_deniedDrives.begin(), false);
    for (Node& node : m_nodes) {
        if (node.pending)
            answer(node);
    }
}

void Bus::addWatches(std::vector<Watch>& watches)
{
    for (Node& node : m_nodes) {
        watches.push_back({node.listener.get(), [this, &node] { acceptClient(node); }});
        if (node.client)
            watches.push_back({node.client.get(), [this, &node] { receiveCommand(node); }});
    }
}

std::chrono::milliseconds Bus::answerDueCommands()
{
    std::chrono::milliseconds wait = 1h;
    for (Node& node : m_nodes) {
        if (!node.pending)
            continue;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(node.pending->due - now());
        if (left <= 0ms)
            answer(node);
        else
            wait = std::min(wait, left);
    }
    return wait;
}

void Bus::addNode(Device device, UnitAddress address, const Identity& identity)
{
    const bool isSeparateChanger = device.kind == Device::Kind::Changer && address.lun == 0;
    std::optional<quint64> sasAddress;
    if (m_library.description().drives[device.drive].hasSasAddress)
        sasAddress = firstSasAddress + device.drive + (isSeparateChanger ? changerSasOffset : 0);

    m_tree.addUnit(address, identity, sasAddress);
    m_nodes.push_back({device, address, listenAt(m_folder.node(address.node))});
    applyPermissions(m_nodes.back());
}

int Bus::freeNodeNumber() const
{
    int number = 0;
    while (isNodeTaken(number))
        ++number;
    return number;
}

bool Bus::isNodeTaken(int number) const
{
    return number < 0 || std::filesystem::exists(m_folder.node(number));
}

void Bus::applyPermissions(const Node& node) const
{
    const mode_t mode = m_deniedDrives.contains(node.device.drive) ? 0 : 0660;
    ::chmod(m_folder.node(node.address.node).c_str(), mode);
}

int Bus::tryToOpen(const Node& node)
{
    const bool denied = m_deniedDrives.contains(node.device.drive);
    if (!denied && !node.client && !node.heldByTool)
        return 0;
    m_trace.record({.kind = TraceEntry::Kind::OpenRefused, .device = node.device});
    return denied ? EACCES : EBUSY;
}

void Bus::acceptClient(Node& node)
{
    FileDescriptor client = acceptFrom(node.listener);
    const std::int32_t error = tryToOpen(node);
    scsiwire::sendFrame(client.get(), std::as_bytes(std::span(&error, 1)));
    if (error == 0)
        node.client = std::move(client);
}

void Bus::receiveCommand(Node& node)
{
    scsiwire::Request request;
    QByteArray data(scsiwire::maximumTransfer, Qt::Uninitialized);
    const ssize_t length =
        scsiwire::receiveFrame(node.client.get(), std::as_writable_bytes(std::span(&request, 1)),
                               std::as_writable_bytes(std::span(data)), 0ms);
    if (length < 0 || node.pending || request.cdbLength > request.cdb.size()) {
        node.client = {};
        node.pending.reset();
        return;
    }

    const ScsiCommand command{
        {reinterpret_cast<const char*>(request.cdb.data()), request.cdbLength}, data.first(length)};
    m_trace.record({.device = node.device, .cdb = command.cdb, .data = command.data});
    const CommandFault fault = takeFault(node.device, command.opcode());
    node.pending = PendingCommand{command, request.dataInLength, fault, now() + fault.delay};
}

CommandFault Bus::takeFault(Device device, Opcode opcode)
{
    for (CommandFault& fault : m_faults) {
        if (fault.device != device || fault.opcode.value_or(opcode) != opcode || fault.count <= 0)
            continue;
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        --fault.count;
        return fault;
    }
    return {};
}

void Bus::answer(Node& node)
{
    const auto [command, dataInLength, fault, due] = *std::exchange(node.pending, std::nullopt);
    ScsiAnswer answer;
    if (fault.sense)
        answer = *fault.sense;
    else if (fault.status == 0 && fault.hostStatus == 0)
        answer = m_library.execute(node.device, command);

    const QByteArray data =
        fault.data.value_or(answer.data).left(dataInLength).left(fault.truncateTo.value_or(always));
    scsiwire::Reply reply = replyFor(answer, fault);
    reply.residue = static_cast<std::uint32_t>(dataInLength - data.size());
    scsiwire::sendFrame(node.client.get(), std::as_bytes(std::span(&reply, 1)),
                        std::as_bytes(std::span(data)));
}

} // namespace orvane::sim
