#include "simulator/server/Server.h"

#include "platform/Files.h"
#include "simulator/model/ControlConnection.h"
#include "simulator/model/Refusal.h"
#include "simulator/server/Controls.h"

#include <QDeadlineTimer>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/socket.h>

#include <csignal>

namespace orvane::sim {

namespace fs = std::filesystem;

namespace {

FileDescriptor lockFolder(const LibraryFolder& folder)
{
    const QString name = QString::fromStdString(folder.root);
    fs::create_directories(folder.root);
    // Its sys/ and dev/ are about to be emptied.
    if (!fs::is_empty(folder.root) && !fs::exists(folder.description()))
        refuse(name + " is neither empty nor a library");

    FileDescriptor lock = checked(FileDescriptor::open(folder.root, O_RDONLY | O_DIRECTORY));
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        refuse("A simulator is running in " + name + " already");
    return lock;
}

FileDescriptor watchSignals()
{
    sigset_t signalSet;
    ::sigemptyset(&signalSet);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaddset(&signalSet, signal);
    ::sigprocmask(SIG_BLOCK, &signalSet, nullptr);
    return FileDescriptor(checked(::signalfd(-1, &signalSet, SFD_CLOEXEC), "signalfd"));
}

/// A process that was killed cannot end while one of its threads waits for a stalled mount.
bool isDying(int pid)
{
    constexpr quint64 killBit = quint64(1) << (SIGKILL - 1);
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
    return std::ranges::any_of(
        listDirectory(tasks).value_or(std::vector<std::string>()), [&](const std::string& task) {
            const auto status =
                QString::fromStdString(readFile(tasks + task + "/status").value_or(""));
            const QString pending = status.section("SigPnd:", 1).section('\n', 0, 0);
            return (pending.toULongLong(nullptr, 16) & killBit) != 0;
        });
}

QByteArray shellQuoted(const fs::path& path)
{
    return '\'' + QByteArray(path.c_str()).replace('\'', "'\\''") + '\'';
}

/// The tools are started with an environment of the caller's making, so each gets a launcher that
/// names its library. Real tools are reached through a program that lends them a drive's
/// cartridge.
void installTools(const LibraryFolder& folder, const fs::path& programs,
                  const std::optional<QString>& realTools)
{
    for (const char* name : {"ltfs", "mkltfs", "ltfsck"}) {
        const fs::path launcher = folder.tools() / name;
        const QByteArray program = realTools ? shellQuoted(programs / "real-tool") + ' ' + name
                                                   + ' ' + shellQuoted(realTools->toStdString())
                                             : shellQuoted(programs / name);
        saveFile(launcher, "#!/bin/sh\nexport ORVANE_SYSROOT=" + shellQuoted(folder.root)
                               + "\nexec " + program + " \"$@\"\n");
        checked(::chmod(launcher.c_str(), 0755), launcher);
    }
}

} // namespace

Server::Server(const LibraryFolder& folder, const fs::path& toolPrograms, std::optional<int> owner,
               const std::optional<QString>& tools)
    : m_folder(folder)
    , m_lock(lockFolder(folder))
    , m_signals(watchSignals())
    , m_ownerPid(owner)
    , m_owner(owner ? watchProcess(*owner) : FileDescriptor())
    , m_machine(folder, tools)
    , m_listener(listenAt(folder.controlSocket()))
{
    installTools(folder, toolPrograms, m_machine.library.description().tools);
    m_machine.isStopping = owner && !m_owner;
}

void Server::run()
{
    constexpr std::chrono::milliseconds lookAtOwnerEvery{1000};
    QDeadlineTimer nextLook(lookAtOwnerEvery);
    while (!m_machine.isStopping) {
        const std::chrono::milliseconds timeout = m_machine.bus.answerDueCommands();
        serveOne(watches(), std::min(timeout, lookAtOwnerEvery));
        if (m_ownerPid && nextLook.hasExpired()) {
            m_machine.isStopping |= isDying(*m_ownerPid);
            nextLook.setRemainingTime(lookAtOwnerEvery);
        }
    }
    shutDown();
}

std::vector<Watch> Server::watches()
{
    const auto stop = [this] { m_machine.isStopping = true; };
    const auto accept = [this] {
        FileDescriptor connection = acceptFrom(m_listener);
        m_connections[connection.get()] = std::move(connection);
    };

    std::vector<Watch> all{{m_signals.get(), stop}, {m_owner.get(), stop}};
    m_machine.bus.addWatches(all);
    for (const auto& [connection, socket] : m_connections)
        all.push_back({connection, [this, from = connection] { serveControl(from); }});
    all.push_back({m_listener.get(), accept});
    return all;
}

void Server::serveControl(int connection)
{
    try {
        const std::optional<QVariantMap> request = receiveMessage(connection);
        if (!request) {
            m_machine.tools.end(connection);
            m_connections.erase(connection);
            return;
        }
        const QVariantMap result =
            runControl(m_machine, connection, request->value("command").toString(),
                       request->value("arguments").toMap());
        sendMessage(connection, {{"result", result}});
    } catch (const std::exception& error) {
        sendMessage(connection, {{"refusal", QString::fromUtf8(error.what())}});
    }
    if (m_machine.isStopping)
        m_stopper = std::move(m_connections.extract(connection).mapped());
}

void Server::shutDown()
{
    // A tool leaves when its connection closes; nothing is to hold up its last index.
    m_machine.library.clearFaults();
    m_listener = {};
    m_connections.clear();
    m_machine.tools.finishAll();
    fs::remove(m_folder.controlSocket());
}

} // namespace orvane::sim
