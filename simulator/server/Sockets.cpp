#include "simulator/server/Sockets.h"

#include "simulator/model/Refusal.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

namespace orvane::sim {

void serveOne(const std::vector<Watch>& watches, std::chrono::milliseconds timeout)
{
    std::vector<pollfd> polled;
    polled.reserve(watches.size());
    for (const Watch& watch : watches)
        polled.push_back({watch.descriptor, POLLIN, 0});
    const auto firstWith = [&](int events, std::chrono::milliseconds wait) {
        ::poll(polled.data(), polled.size(), static_cast<int>(wait.count()));
        return std::ranges::find_if(polled, [&](const pollfd& p) { return p.revents & events; });
    };

    const auto ready = firstWith(POLLIN | POLLHUP | POLLERR, timeout);
    if (ready == polled.end())
        return;
    // A second look, because a hang-up that came just before the input may have been passed over.
    const auto hungUp = firstWith(POLLHUP, {});
    watches[(hungUp == polled.end() ? ready : hungUp) - polled.begin()].serve();
}

FileDescriptor listenAt(const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    const FileDescriptor anchor = checked(FileDescriptor::open(folder, O_PATH));
    std::filesystem::remove(folder / ".socket");

    sockaddr_un address{.sun_family = AF_UNIX};
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/.socket",
                  anchor.get());
    FileDescriptor socket(checked(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0), path));
    checked(::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), path);
    checked(::listen(socket.get(), SOMAXCONN), path);
    std::filesystem::rename(folder / ".socket", path);
    return socket;
}

FileDescriptor acceptFrom(const FileDescriptor& listener)
{
    return FileDescriptor(
        checked(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC), "accept"));
}

FileDescriptor watchProcess(int pid)
{
    return FileDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

bool waitForInput(const FileDescriptor& descriptor, std::chrono::milliseconds timeout)
{
    pollfd input{descriptor.get(), POLLIN, 0};
    return TEMP_FAILURE_RETRY(::poll(&input, 1, static_cast<int>(timeout.count()))) > 0;
}

} // namespace orvane::sim
