#include "simulator/model/ControlConnection.h"

#include "platform/ScsiWire.h"
#include "simulator/model/Encoding.h"

namespace orvane::sim {

namespace {

constexpr std::chrono::minutes patience{1};

FileDescriptor connectToSimulator(const LibraryFolder& folder)
{
    const int socket = scsiwire::connectTo(folder.controlSocket());
    if (socket < 0)
        refuse("No simulator is running in " + QString::fromStdString(folder.root));
    return FileDescriptor(socket);
}

} // namespace

ControlConnection::ControlConnection(const LibraryFolder& folder)
    : m_socket(connectToSimulator(folder))
{}

QVariantMap ControlConnection::call(const QString& command, const QVariantMap& arguments)
{
    sendMessage(descriptor(), {{"command", command}, {"arguments", arguments}});
    const std::optional<QVariantMap> reply = receiveMessage(descriptor());
    if (!reply)
        refuse(command + ": the simulator does not answer");
    if (reply->contains("refusal"))
        refuse(command + ": " + reply->value("refusal").toString());
    return reply->value("result").toMap();
}

bool ControlConnection::waitForEnd(std::chrono::milliseconds timeout) const
{
    pollfd end{descriptor(), POLLRDHUP, 0};
    return TEMP_FAILURE_RETRY(::poll(&end, 1, static_cast<int>(timeout.count()))) > 0;
}

void sendMessage(int socket, const QVariantMap& message)
{
    // A peer that has gone is noticed by whoever waits for its next message.
    const QByteArray text = toJson(message);
    scsiwire::sendFrame(socket, std::as_bytes(std::span(text)));
}

std::optional<QVariantMap> receiveMessage(int socket)
{
    QByteArray text(scsiwire::maximumTransfer, Qt::Uninitialized);
    const ssize_t length =
        scsiwire::receiveFrame(socket, {}, std::as_writable_bytes(std::span(text)), patience);
    if (length < 0)
        return std::nullopt;
    return fromJson(text.first(length));
}

void stopSimulator(const LibraryFolder& folder)
{
    ControlConnection connection(folder);
    connection.call("stop");
    if (!connection.waitForEnd(patience))
        refuse("The simulator does not stop");
}

std::vector<TraceEntry> readTrace(const LibraryFolder& folder)
{
    QByteArrayList lines = loadFile(folder.trace()).split('\n');
    lines.removeLast(); // Empty, or still being written.

    std::vector<TraceEntry> entries;
    for (const QByteArray& line : lines)
        entries.push_back(decoded<TraceEntry>(fromJson(line)));
    return entries;
}

} // namespace orvane::sim
