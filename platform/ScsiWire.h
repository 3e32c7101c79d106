#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

/// How a SCSI request travels when a device node is a Unix socket instead of a character device.
///
/// The socket is SOCK_SEQPACKET, so one message is one frame; both ends are on one machine, so
/// numbers are in its byte order.
///
/// 1. Connecting is opening the node for exclusive access. The device answers with one
///    std::int32_t: 0, or the errno that open() would give (EBUSY, EACCES).
/// 2. Each command is a Request followed by the data for the device. It is answered by a Reply
///    followed by the data from the device.
/// 3. Closing the connection gives the device up. A device that is unplugged closes it too.
///
/// Like system calls, the functions report failure by a negated errno.
namespace orvane::scsiwire {

inline constexpr std::size_t maximumTransfer = 128 * 1024;

struct Request {
    std::array<std::uint8_t, 16> cdb{};
    std::uint32_t cdbLength = 0;
    std::uint32_t dataInLength = 0; ///< Room for data from the device.
};

/// The fields mean what they mean in SG_IO's header.
struct Reply {
    std::uint8_t status = 0;
    std::uint8_t senseLength = 0;
    std::uint16_t hostStatus = 0;
    std::uint16_t driverStatus = 0;
    std::uint16_t reserved = 0;
    std::uint32_t residue = 0;
    std::array<std::uint8_t, 32> sense{}; ///< In fixed or in descriptor format.
};

/// Sends a head and a body as one frame. Returns 0, or -ENODEV when the other end has gone.
inline int sendFrame(int socket, std::span<const std::byte> head,
                     std::span<const std::byte> body = {})
{
    std::array<iovec, 2> parts{{{const_cast<std::byte*>(head.data()), head.size()},
                                {const_cast<std::byte*>(body.data()), body.size()}}};
    msghdr message{};
    message.msg_iov = parts.data();
    message.msg_iovlen = parts.size();
    if (TEMP_FAILURE_RETRY(::sendmsg(socket, &message, MSG_NOSIGNAL)) >= 0)
        return 0;
    return errno == EPIPE || errno == ECONNRESET || errno == ENOTCONN ? -ENODEV : -errno;
}

/// Receives one frame. Returns the length of its body, -ETIMEDOUT, -EPROTO, or -ENODEV when the
/// other end has gone.
inline ssize_t receiveFrame(int socket, std::span<std::byte> head, std::span<std::byte> body,
                            std::chrono::milliseconds timeout)
{
    pollfd input{socket, POLLIN, 0};
    const auto wait = static_cast<int>(std::clamp<std::int64_t>(timeout.count(), 0, INT_MAX));
    const auto ready = TEMP_FAILURE_RETRY(::poll(&input, 1, wait));
    if (ready <= 0)
        return ready == 0 ? -ETIMEDOUT : -errno;

    std::array<iovec, 2> parts{{{head.data(), head.size()}, {body.data(), body.size()}}};
    msghdr message{};
    message.msg_iov = parts.data();
    message.msg_iovlen = parts.size();
    const ssize_t length = TEMP_FAILURE_RETRY(::recvmsg(socket, &message, 0));
    if (length <= 0)
        return length == 0 || errno == ECONNRESET ? -ENODEV : -errno;
    const ssize_t bodyLength = length - std::ssize(head);
    return bodyLength < 0 || (message.msg_flags & MSG_TRUNC) ? -EPROTO : bodyLength;
}

/// Connects to a socket and returns the descriptor. A socket address holds only 108 bytes, so the
/// path, which may be longer, is reached through a descriptor of its own.
inline int connectTo(const std::string& path)
{
    const int node = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (node < 0)
        return -errno;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d", node);

    const int socket = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const auto* target = reinterpret_cast<const sockaddr*>(&address);
    const bool connected =
        socket >= 0 && TEMP_FAILURE_RETRY(::connect(socket, target, sizeof address)) == 0;
    const int error = errno == ECONNREFUSED ? ENODEV : errno;
    ::close(node);
    if (!connected && socket >= 0)
        ::close(socket);
    return connected ? socket : -error;
}

/// Gives the device up at once, even while a child between fork and exec shares the descriptor.
/// The descriptor is still the caller's to close.
inline void releaseNode(int socket)
{
    ::shutdown(socket, SHUT_RDWR);
}

/// Opens a node for exclusive access. Returns the descriptor, or -EBUSY, -EACCES, -ENOENT, -ENODEV.
inline int openNode(const std::string& path)
{
    const int socket = connectTo(path);
    if (socket < 0)
        return socket;
    std::int32_t refusal = 0;
    const ssize_t received = receiveFrame(socket, std::as_writable_bytes(std::span(&refusal, 1)),
                                          {}, std::chrono::minutes(1));
    if (received == 0 && refusal == 0)
        return socket;
    ::close(socket);
    return received < 0 ? static_cast<int>(received) : -refusal;
}

/// Runs one command; at most one of dataOut and dataIn is not empty. Returns 0 once `reply` is
/// filled. After -ETIMEDOUT or -ENODEV the connection is of no further use.
inline int execute(int socket, std::span<const std::byte> cdb, std::span<const std::byte> dataOut,
                   std::span<std::byte> dataIn, std::chrono::milliseconds timeout, Reply& reply)
{
    Request request;
    if (cdb.empty() || cdb.size() > request.cdb.size()
        || std::max(dataOut.size(), dataIn.size()) > maximumTransfer)
        return -EINVAL;
    std::ranges::copy(cdb, std::as_writable_bytes(std::span(request.cdb)).begin());
    request.cdbLength = static_cast<std::uint32_t>(cdb.size());
    request.dataInLength = static_cast<std::uint32_t>(dataIn.size());
    if (const int error = sendFrame(socket, std::as_bytes(std::span(&request, 1)), dataOut))
        return error;

    const ssize_t received =
        receiveFrame(socket, std::as_writable_bytes(std::span(&reply, 1)), dataIn, timeout);
    if (received >= 0)
        return 0;
    releaseNode(socket); // A late reply must not be taken for the next command's.
    return static_cast<int>(received);
}

} // namespace orvane::scsiwire
