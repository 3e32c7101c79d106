#pragma once

#include "platform/FileDescriptor.h"
#include "simulator/model/LibraryFolder.h"
#include "simulator/model/Reports.h"

#include <QVariantMap>

namespace orvane::sim {

/// A connection to the control socket of a running simulator, used by one thread at a time. Each
/// frame is a JSON object: {"command", "arguments"} one way, {"result"} or {"refusal"} the other.
class ControlConnection {
public:
    explicit ControlConnection(const LibraryFolder& folder);

    /// Throws when the simulator refuses or has gone.
    QVariantMap call(const QString& command, const QVariantMap& arguments = {});

    /// Returns true as soon as the simulator has closed the connection, false after the time-out.
    bool waitForEnd(std::chrono::milliseconds timeout) const;

    int descriptor() const { return m_socket.get(); }

private:
    FileDescriptor m_socket;
};

void sendMessage(int socket, const QVariantMap& message);

/// Nothing when the other end has gone.
std::optional<QVariantMap> receiveMessage(int socket);

/// Stops a simulator and waits until it has ended its tools and cleared their mounts.
void stopSimulator(const LibraryFolder& folder);

std::vector<TraceEntry> readTrace(const LibraryFolder& folder);

} // namespace orvane::sim
