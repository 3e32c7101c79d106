#pragma once

#include "platform/FileDescriptor.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

namespace orvane::sim {

/// A descriptor, and what to do when it has input or has been hung up on.
struct Watch {
    int descriptor;
    std::function<void()> serve;
};

/// Waits for the watches and serves one. Hang-ups go first, so that a device which was closed is
/// free for whoever comes next.
void serveOne(const std::vector<Watch>& watches, std::chrono::milliseconds timeout);

/// The socket is listening by the time it appears at `path`, however long that is.
FileDescriptor listenAt(const std::filesystem::path& path);
FileDescriptor acceptFrom(const FileDescriptor& listener);

/// A descriptor that has input once the process has ended; an invalid one if there is no process.
FileDescriptor watchProcess(int pid);
bool waitForInput(const FileDescriptor& descriptor, std::chrono::milliseconds timeout);

} // namespace orvane::sim
