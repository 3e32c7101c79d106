#include "simulator/server/Controls.h"

#include "simulator/model/Encoding.h"
#include "simulator/model/Volume.h"
#include "simulator/server/Machine.h"

namespace orvane::sim {

namespace {

/// One command at work: its arguments, and its result.
struct Call {
    template <typename T>
    T get(const QString& name) const
    {
        if (!arguments.contains(name))
            refuse(name + "= is missing");
        return decoded<T>(arguments[name]);
    }

    template <typename T>
    T get(const QString& name, T fallback) const
    {
        return arguments.contains(name) ? get<T>(name) : fallback;
    }

    int drive() const { return get("drive", 0); }
    Cartridge& cartridge() const { return machine.library.cartridge(get<QString>("barcode")); }

    Machine& machine;
    int connection;
    QVariantMap arguments;
    QVariantMap result;
};

struct Control {
    QString name;
    QString parameters;
    void (*run)(Call&);
};

DriveStatus statusOfDrive(Machine& machine, int number)
{
    const Drive& unit = machine.library.drive(number);
    const ToolRuns::Run* tool = machine.tools.holderOf(number);
    return {
        .serial = unit.identity().serial,
        .node = machine.bus.nodePath(drive(number)),
        .changerNode = machine.bus.nodePath(changer(number)),
        .barcode = unit.cartridge() ? unit.cartridge()->description.barcode : QString(),
        .loaded = unit.isLoaded(),
        .toolPid = tool ? tool->pid : 0,
        .mountPoint = tool ? tool->mountPoint : QString(),
    };
}

void showStatus(Call& call)
{
    QVariantList drives;
    for (int number = 0; number < call.machine.library.driveCount(); ++number)
        drives.append(encode(statusOfDrive(call.machine, number)));
    QVariantMap places;
    for (const Cartridge& cartridge : call.machine.library.cartridges())
        places[cartridge.description.barcode] = encode(cartridge.description.place);
    call.result = {
        {"drives", drives}, {"cartridges", places}, {"tools", call.machine.tools.count()}};
}

void showAttribute(Call& call)
{
    call.cartridge().takeWhatToolsWrote();
    std::optional<QByteArray> value = call.cartridge().memory.value(call.get<int>("id"));
    if (value)
        call.result["value"] = encode(*value);
}

void moveByHand(Call& call, Place destination)
{
    const bool intoHeldDrive =
        destination.kind == Place::Kind::Drive && call.machine.tools.holderOf(destination.drive);
    if (call.cartridge().inUse || intoHeldDrive)
        refuse("An LTFS tool holds the drive");
    call.machine.library.move(call.cartridge(), destination);
}

void unplug(Call& call)
{
    call.machine.tools.cutOff(call.drive());
    call.machine.bus.unplugDrive(call.drive());
}

void setErrorCounter(Call& call)
{
    call.machine.library.drive(call.drive())
        .setErrorCounter(call.get<int>("parameter"), call.get<quint64>("value"),
                         std::clamp(call.get("width", 8), 1, 8));
}

void flipByte(Call& call)
{
    Cartridge& cartridge = call.cartridge();
    cartridge.controls->armFlip(call.get<QString>("path"), call.get<qint64>("offset", 0));
    if (!cartridge.inUse && Volume::isFormatted(cartridge.folder))
        Volume(cartridge.folder).applyFlips(*cartridge.controls);
}

void setAttribute(Call& call)
{
    // What the tools wrote before goes first, so that it cannot undo this later.
    call.cartridge().takeWhatToolsWrote();
    call.cartridge().memory.set(call.get<int>("id"), call.get<QByteArray>("value"));
}

/// These act in the simulator's own file system, which real tools do not use.
void refuseWithRealTools(const Machine& machine, const QString& control)
{
    static const QStringList ownFileSystem{"fail-operation", "flip-byte", "speed-limit",
                                           "index-delay", "index-fails"};
    const std::optional<QString>& tools = machine.library.description().tools;
    if (tools && ownFileSystem.contains(control))
        refuse(control
               + " needs the simulator's own LTFS tools, and this library runs the real "
                 "ones in "
               + *tools);
}

void labelAsFormatted(Call& call)
{
    Cartridge* cartridge = call.machine.tools.driveOf(call.connection).cartridge();
    if (!cartridge)
        refuse("The drive is empty");
    cartridge->memory.labelAsFormatted(call.get<QString>("name"), call.get<QString>("serial"));
}

// clang-format off
const std::vector<Control> controlsForPeople{
    {"stop", "",
     [](Call& c) { c.machine.isStopping = true; }},
    {"status", "",
     showStatus},
    {"drive", "drive=N",
     [](Call& c) { c.result = encode(statusOfDrive(c.machine, c.drive())).toMap(); }},
    {"cartridge", "barcode=",
     [](Call& c) { c.result = encode(c.cartridge().status()).toMap(); }},
    {"attribute", "barcode= id=",
     showAttribute},
    {"clear-trace", "",
     [](Call& c) { c.machine.trace.clear(); }},

    {"insert", "barcode= place=drive:N|slot:DRIVE:N|mail:DRIVE:N",
     [](Call& c) { moveByHand(c, c.get("place", inDrive())); }},
    {"remove", "barcode=",
     [](Call& c) { moveByHand(c, onShelf()); }},
    {"write-protect", "barcode= on=",
     [](Call& c) { c.machine.library.setWriteProtected(c.cartridge(), c.get("on", true)); }},
    {"set-attribute", "barcode= id= value=",
      setAttribute},
    {"plug", "drive=N node=N",
     [](Call& c) { c.machine.bus.plugDrive(c.drive(), c.get<std::optional<int>>("node", {})); }},
    {"unplug", "drive=N",
     unplug},
    {"plug-enclosure", "enclosure=N",
     [](Call& c) { c.machine.bus.plugEnclosure(c.get("enclosure", 0)); }},
    {"unplug-enclosure", "enclosure=N",
     [](Call& c) { c.machine.bus.unplugEnclosure(c.get("enclosure", 0)); }},

    {"fail-command", "device=drive:N|changer:N opcode= sense=KEY/CODE count= skip= "
                     "descriptorSense= status= hostStatus= delay= truncateTo= data=",
     [](Call& c) { c.machine.bus.inject(decoded<CommandFault>(c.arguments)); }},
    {"robot-busy", "drive=N on=",
     [](Call& c) { c.machine.library.changer(c.drive()).setBusy(c.get("on", true)); }},
    {"deny-access", "drive=N on=",
     [](Call& c) { c.machine.bus.setAccessDenied(c.drive(), c.get("on", true)); }},
    {"error-counter", "drive=N parameter= value= width=",
     setErrorCounter},

    {"fail-tool", "tool= line= exitStatus= splitLine= delay= count=",
     [](Call& c) { c.machine.tools.inject(decoded<ToolFault>(c.arguments)); }},
    {"kill-tool", "drive=N",
     [](Call& c) { c.machine.tools.kill(c.drive()); }},

    {"fail-operation", "barcode= effect= operation= path= nth= afterBytes= count= line= splitLine=",
     [](Call& c) { c.cartridge().controls->arm(decoded<MountFault>(c.arguments)); }},
    {"flip-byte", "barcode= path= offset=",
     flipByte},
    {"speed-limit", "barcode= bytesPerSecond=",
     [](Call& c) { c.cartridge().controls->bytesPerSecond = c.get<qint64>("bytesPerSecond"); }},
    {"index-delay", "barcode= delay=",
     [](Call& c) { c.cartridge().controls->indexDelayMilliseconds = c.get<qint64>("delay"); }},
    {"index-fails", "barcode= on=",
     [](Call& c) { c.cartridge().controls->indexFails = c.get("on", true); }},
    {"clear-faults", "",
     [](Call& c) { c.machine.clearFaults(); }},
};

const std::vector<Control> controlsForTools{
    {"tool-start", "tool= pid= arguments= node=",
     [](Call& c) {
         const auto request = decoded<ToolRequest>(c.arguments);
         c.result = encode(c.machine.tools.start(c.connection, request)).toMap();
     }},
    {"tool-is-delayed", "",
     [](Call& c) { c.result["delayed"] = c.machine.tools.isDelayed(c.connection); }},
    {"tool-mounted", "pid= at=",
     [](Call& c) { c.machine.tools.mounted(c.connection, c.get<int>("pid"), c.get<QString>("at")); }},
    {"tool-wrote-index", "",
     [](Call& c) { c.machine.tools.note(c.connection, TraceEntry::Kind::IndexWritten); }},
    {"tool-formatted", "name= serial=",
     labelAsFormatted},
    {"tool-eject", "",
     [](Call& c) { c.machine.tools.driveOf(c.connection).eject(); }},
};
// clang-format on

const Control& controlNamed(const QString& name)
{
    for (const auto* controls : {&controlsForPeople, &controlsForTools}) {
        const auto found = std::ranges::find(*controls, name, &Control::name);
        if (found != controls->end())
            return *found;
    }
    refuse("There is no such command");
}

} // namespace

QVariantMap runControl(Machine& machine, int connection, const QString& command,
                       const QVariantMap& arguments)
{
    const Control& control = controlNamed(command);
    refuseWithRealTools(machine, command);
    for (const QString& name : arguments.keys()) {
        if (!QString(' ' + control.parameters).contains(' ' + name + '='))
            refuse(name + "= is none of its arguments");
    }
    Call call{machine, connection, arguments};
    control.run(call);
    return call.result;
}

QString describeControls()
{
    QString text;
    for (const Control& control : controlsForPeople)
        text +=
            "  " + QString(control.name.leftJustified(18) + control.parameters).trimmed() + '\n';
    return text;
}

} // namespace orvane::sim
