#include "simulator/tools/ltfs/FuseMount.h"

#include <poll.h>
#include <unistd.h>

#include <csignal>

namespace orvane::sim {

FuseMount::FuseMount(ToolSession& session, Medium& medium, const MountOptions& options)
    : m_session(session)
    , m_medium(medium)
    , m_options(options)
    , m_fileSystem(medium, options.syncsOnClose)
{}

FuseMount::~FuseMount()
{
    if (m_fuse) {
        fuse_session_unmount(m_fuse);
        fuse_remove_signal_handlers(m_fuse);
        fuse_session_destroy(m_fuse);
    }
    std::signal(SIGPIPE, SIG_IGN); // FUSE may have put the default back.
    std::free(m_request.mem);
    std::free(m_commandLine.mountpoint);
    fuse_opt_free_args(&m_arguments);
}

bool FuseMount::mount()
{
    if (!createSession() || fuse_set_signal_handlers(m_fuse) != 0
        || fuse_session_mount(m_fuse, m_commandLine.mountpoint) != 0)
        return false;

    fuse_daemonize(m_commandLine.foreground);
    m_session.report("tool-mounted",
                     {{"pid", ::getpid()}, {"at", QString(m_commandLine.mountpoint)}});
    return true;
}

void FuseMount::serve()
{
    std::array<pollfd, 2> inputs{
        {{fuse_session_fd(m_fuse), POLLIN, 0}, {m_session.descriptor(), POLLIN, 0}}};
    const auto& [kernel, simulator] = inputs;
    // A request may be withdrawn between poll() and read().
    ::fcntl(kernel.fd, F_SETFL, O_NONBLOCK);

    auto lastSync = std::chrono::steady_clock::now();
    while (!fuse_session_exited(m_fuse)) {
        const auto timeout = static_cast<int>(m_fileSystem.pacer().sendDue().count());
        const bool hasInput = ::poll(inputs.data(), inputs.size(), timeout) > 0;
        if (hasInput && (simulator.revents != 0 || !serveRequest()))
            break;

        const auto now = std::chrono::steady_clock::now();
        if (m_options.syncPeriod && now - lastSync >= *m_options.syncPeriod) {
            m_medium.writeIndex();
            lastSync = now;
        }
    }
    m_fileSystem.pacer().sendAll();
}

bool FuseMount::createSession()
{
    char* source = nullptr;
    const std::string name = "fsname=ltfs:" + m_session.grant().node.toStdString();
    fuse_opt_add_opt_escaped(&source, name.c_str());
    Arguments words{"ltfs", "-o", source, "-o", "default_permissions"};
    std::free(source);
    // As ltfs does, so that others than its owner may use the volume.
    if (::geteuid() == 0)
        words.insert(words.end(), {"-o", "allow_other"});
    // As ltfs does, so that the kernel refuses every change before it reaches the tape.
    if (m_medium.cartridge().writeProtected)
        words.insert(words.end(), {"-o", "ro"});
    words.insert(words.end(), m_options.fuseArguments.begin(), m_options.fuseArguments.end());
    for (const std::string& word : words)
        fuse_opt_add_arg(&m_arguments, word.c_str());

    if (fuse_parse_cmdline(&m_arguments, &m_commandLine) != 0 || !m_commandLine.mountpoint)
        return false;
    const fuse_lowlevel_ops operations = FileSystem::operations();
    m_fuse = fuse_session_new(&m_arguments, &operations, sizeof operations, &m_fileSystem);
    return m_fuse != nullptr;
}

bool FuseMount::serveRequest()
{
    const int length = fuse_session_receive_buf(m_fuse, &m_request);
    if (length > 0)
        fuse_session_process_buf(m_fuse, &m_request);
    return length > 0 || length == -EINTR || length == -EAGAIN;
}

} // namespace orvane::sim
