#include "tests/support/SimulatedLibrary.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/MountTable.h"
#include "simulator/model/ControlConnection.h"
#include "simulator/model/Encoding.h"
#include "simulator/model/VolumeFiles.h"

#include <gtest/gtest.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace orvane::test {

using namespace sim;

namespace {

constexpr const char* sysrootVariable = "ORVANE_SYSROOT";

void run(const Command& command)
{
    const ProcessOutput output = checked(runProcess(command));
    if (!output.exit.succeeded())
        refuse(QString::fromStdString(command.program + " failed:\n" + output.standardError));
}

/// Without an event loop, and in real time, so that it serves on any thread and at any clock rate.
void waitFor(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            refuse("The simulated library did not get there");
        std::this_thread::sleep_for(2ms);
    }
}

} // namespace

SimulatedLibrary::SimulatedLibrary(const LibraryDescription& description)
    : m_description(description)
    , m_folder(m_temporary / "library")
{
    saveFile(m_folder.description(), toJson(encode(description)));
    start();
    if (qEnvironmentVariableIsSet(sysrootVariable))
        m_previousSysroot = qgetenv(sysrootVariable);
    qputenv(sysrootVariable, m_folder.root.c_str());
}

SimulatedLibrary::~SimulatedLibrary()
{
    try {
        stopSimulator(m_folder);
    } catch (const std::exception& error) {
        ADD_FAILURE() << error.what() << '\n' << readFile(m_folder.log()).value_or("");
    }
    if (m_previousSysroot)
        qputenv(sysrootVariable, *m_previousSysroot);
    else
        qunsetenv(sysrootVariable);
}

std::string SimulatedLibrary::program()
{
    // Tests, benchmarks and the simulator are all built into one folder.
    return std::filesystem::read_symlink("/proc/self/exe").replace_filename("orvane-sim");
}

QString SimulatedLibrary::root() const
{
    return QString::fromStdString(m_folder.root);
}

QString SimulatedLibrary::toolPath(const QString& name) const
{
    return QString::fromStdString(m_folder.tools() / name.toStdString());
}

void SimulatedLibrary::restart()
{
    stopSimulator(m_folder);
    start();
}

DriveStatus SimulatedLibrary::drive(int number) const
{
    return decoded<DriveStatus>(control("drive", {{"drive", number}}));
}

CartridgeStatus SimulatedLibrary::cartridge(const QString& barcode) const
{
    return decoded<CartridgeStatus>(control("cartridge", {{"barcode", barcode}}));
}

int SimulatedLibrary::elementAddress(Place place) const
{
    return m_description.elementAddress(place);
}

std::optional<QByteArray> SimulatedLibrary::attribute(const QString& barcode, int identifier) const
{
    const QVariantMap found = control("attribute", {{"barcode", barcode}, {"id", identifier}});
    return decoded<std::optional<QByteArray>>(found["value"]);
}

int SimulatedLibrary::runningTools() const
{
    return control("status")["tools"].toInt();
}

std::vector<TraceEntry> SimulatedLibrary::trace() const
{
    runningTools(); // Once it has answered, the simulator has noted every tool that ended before.
    return readTrace(m_folder);
}

std::vector<TraceEntry> SimulatedLibrary::commands(Opcode opcode) const
{
    std::vector<TraceEntry> entries = trace();
    std::erase_if(entries, [&](const TraceEntry& entry) { return !entry.is(opcode); });
    return entries;
}

std::vector<TraceEntry> SimulatedLibrary::toolRuns(Tool tool) const
{
    std::vector<TraceEntry> entries = trace();
    std::erase_if(entries, [&](const TraceEntry& entry) {
        return entry.kind != TraceEntry::Kind::ToolStarted || entry.tool != tool;
    });
    return entries;
}

void SimulatedLibrary::clearTrace()
{
    control("clear-trace");
}

void SimulatedLibrary::insert(const QString& barcode, Place place)
{
    control("insert", {{"barcode", barcode}, {"place", encode(place)}});
}

void SimulatedLibrary::remove(const QString& barcode)
{
    control("remove", {{"barcode", barcode}});
}

void SimulatedLibrary::setWriteProtected(const QString& barcode, bool isProtected)
{
    control("write-protect", {{"barcode", barcode}, {"on", isProtected}});
}

void SimulatedLibrary::setAttribute(const QString& barcode, int identifier, const QByteArray& value)
{
    control("set-attribute", {{"barcode", barcode}, {"id", identifier}, {"value", encode(value)}});
}

void SimulatedLibrary::eraseAttribute(const QString& barcode, int identifier)
{
    setAttribute(barcode, identifier, {});
}

void SimulatedLibrary::plugDrive(int number, std::optional<int> node)
{
    control("plug", {{"drive", number}, {"node", encode(node)}});
}

void SimulatedLibrary::unplugDrive(int number)
{
    control("unplug", {{"drive", number}});
}

void SimulatedLibrary::plugEnclosure(int number)
{
    control("plug-enclosure", {{"enclosure", number}});
}

void SimulatedLibrary::unplugEnclosure(int number)
{
    control("unplug-enclosure", {{"enclosure", number}});
}

void SimulatedLibrary::addFiles(const QString& barcode, const Files& files)
{
    Volume volume = volumeToFill(barcode);
    for (const auto& [path, contents] : files)
        addFile(volume, path, contents);
    volume.writeIndex();
}

void SimulatedLibrary::addFolder(const QString& barcode, const std::filesystem::path& source,
                                 const std::string& destination)
{
    Volume volume = volumeToFill(barcode);
    importFolder(volume, source, destination);
    volume.writeIndex();
}

void SimulatedLibrary::copyVolume(const QString& barcode, const std::filesystem::path& volume)
{
    volumeToFill(barcode);
    Volume::copy(volume, m_folder.cartridge(barcode));
}

SimulatedLibrary::Files SimulatedLibrary::storedFiles(const QString& barcode) const
{
    return filesOf(Volume(m_folder.cartridge(barcode)));
}

void SimulatedLibrary::extract(const QString& barcode,
                               const std::filesystem::path& destination) const
{
    exportVolume(Volume(m_folder.cartridge(barcode)), destination);
}

std::filesystem::path SimulatedLibrary::mount(int number, const QStringList& options)
{
    const std::string mountPoint = m_temporary / ("drive" + std::to_string(number));
    std::filesystem::create_directory(mountPoint);
    Command command{.program = toolPath("ltfs").toStdString(),
                    .arguments = {mountPoint, "-o", "devname=" + drive(number).node.toStdString()}};
    for (const QString& option : options)
        command.arguments.push_back(option.toStdString());
    run(command);
    if (!mountAt(mountPoint))
        refuse("ltfs mounted nothing");
    waitFor([&] { return !drive(number).mountPoint.isEmpty(); });
    return mountPoint;
}

void SimulatedLibrary::unmount(int number)
{
    const QString served = drive(number).mountPoint;
    const std::string own = m_temporary / ("drive" + std::to_string(number));
    checked(unmountFuseVolume(served.isEmpty() ? own : served.toStdString()));
    waitFor([&] { return drive(number).toolPid == 0; });
}

void SimulatedLibrary::inject(const CommandFault& fault)
{
    control("fail-command", encode(fault).toMap());
}

void SimulatedLibrary::failNextCommand(Device device, Opcode opcode, Sense sense, int count)
{
    inject(CommandFault{.device = device, .opcode = opcode, .sense = sense, .count = count});
}

void SimulatedLibrary::setRobotBusy(int drive, bool busy)
{
    control("robot-busy", {{"drive", drive}, {"on", busy}});
}

void SimulatedLibrary::setAccessDenied(int drive, bool denied)
{
    control("deny-access", {{"drive", drive}, {"on", denied}});
}

void SimulatedLibrary::setErrorCounter(int drive, int parameter, quint64 value, int width)
{
    control("error-counter", {{"drive", drive},
                              {"parameter", parameter},
                              {"value", static_cast<qint64>(value)},
                              {"width", width}});
}

void SimulatedLibrary::inject(const ToolFault& fault)
{
    control("fail-tool", encode(fault).toMap());
}

void SimulatedLibrary::printLine(int number, const QByteArray& line, bool split)
{
    waitFor([&] { return !drive(number).mountPoint.isEmpty(); });
    const DriveStatus status = drive(number);
    inject(status.barcode, {.effect = Effect::None, .line = line, .splitLine = split});
    struct statvfs ignored {};
    ::statvfs(status.mountPoint.toUtf8().constData(), &ignored);
}

void SimulatedLibrary::killTool(int drive)
{
    control("kill-tool", {{"drive", drive}});
}

void SimulatedLibrary::inject(const QString& barcode, const MountFault& fault)
{
    QVariantMap arguments = encode(fault).toMap();
    arguments["barcode"] = barcode;
    control("fail-operation", arguments);
}

void SimulatedLibrary::failNthOperation(const QString& barcode, qint64 nth, Effect effect)
{
    inject(barcode, {.effect = effect, .nth = nth});
}

void SimulatedLibrary::failPath(const QString& barcode, const QString& path, Operation operation)
{
    inject(barcode, {.operation = operation, .path = path, .count = always});
}

void SimulatedLibrary::failAfterWriting(const QString& barcode, qint64 bytes, Effect effect)
{
    inject(barcode, {.effect = effect, .operation = Operation::Write, .afterBytes = bytes});
}

void SimulatedLibrary::flipStoredByte(const QString& barcode, const QString& path, qint64 offset)
{
    control("flip-byte", {{"barcode", barcode}, {"path", path}, {"offset", offset}});
}

bool SimulatedLibrary::faultFired(const QString& barcode) const
{
    return cartridge(barcode).faultsFired > 0;
}

void SimulatedLibrary::setSpeedLimit(const QString& barcode, qint64 bytesPerSecond)
{
    control("speed-limit", {{"barcode", barcode}, {"bytesPerSecond", bytesPerSecond}});
}

void SimulatedLibrary::setIndexDelay(const QString& barcode, std::chrono::milliseconds delay)
{
    control("index-delay", {{"barcode", barcode}, {"delay", encode(delay)}});
}

void SimulatedLibrary::setIndexFails(const QString& barcode, bool fails)
{
    control("index-fails", {{"barcode", barcode}, {"on", fails}});
}

void SimulatedLibrary::clearFaults()
{
    control("clear-faults");
}

QVariantMap SimulatedLibrary::control(const QString& command, const QVariantMap& arguments) const
{
    return ControlConnection(m_folder).call(command, arguments);
}

void SimulatedLibrary::start()
{
    run({.program = program(),
         .arguments = {m_folder.root, "start", "owner=" + std::to_string(::getpid())}});
}

Volume SimulatedLibrary::volumeToFill(const QString& barcode) const
{
    const CartridgeStatus status = cartridge(barcode);
    if (!status.formatted || !status.consistent)
        refuse(barcode + " is blank, mounted or inconsistent");
    return Volume(m_folder.cartridge(barcode));
}

} // namespace orvane::test
