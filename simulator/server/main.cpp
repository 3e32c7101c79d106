#include "simulator/model/ControlConnection.h"
#include "simulator/model/Encoding.h"
#include "simulator/server/Controls.h"
#include "simulator/server/Server.h"

#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

namespace {

using namespace orvane;
using namespace orvane::sim;

constexpr int usageStatus = 2;

constexpr const char* usage = R"(Usage: orvane-sim FOLDER COMMAND [NAME=VALUE...]

Simulates a tape library in FOLDER, which then serves as ORVANE_SYSROOT.
Drives and slots count from 0, and delays are in milliseconds.

  serve             owner=PID tools=PREFIX   in the foreground; it stops when the owner ends
  start             owner=PID tools=PREFIX   in the background, returning once it is ready

With tools=PREFIX the drives run the real LTFS tools in PREFIX/bin on the cartridges, which
their file tape backend then keeps; tools= goes back to the simulator's own.
  trace
)";

QVariantMap parseArguments(std::span<char*> words)
{
    QVariantMap arguments;
    for (const QString word : words) {
        if (!word.contains('='))
            refuse(word + " is not NAME=VALUE");
        arguments[word.section('=', 0, 0)] = word.section('=', 1);
    }
    return arguments;
}

void serve(const LibraryFolder& folder, const QVariantMap& arguments,
           const std::function<void()>& onReady)
{
    const auto program = std::filesystem::read_symlink("/proc/self/exe");
    const auto tools = (program.parent_path() / SIMULATED_TOOLS_FOLDER).lexically_normal();
    const std::optional<QString> realTools =
        arguments.contains("tools") ? std::optional(arguments["tools"].toString()) : std::nullopt;
    Server server(folder, tools, decoded<std::optional<int>>(arguments["owner"]), realTools);
    onReady();
    server.run();
}

int start(const LibraryFolder& folder, const QVariantMap& arguments)
{
    int ends[2];
    checked(::pipe2(ends, O_CLOEXEC), "pipe");
    const FileDescriptor readiness(ends[0]);
    FileDescriptor announcement(ends[1]);

    if (const pid_t server = checked(::fork(), "fork"); server != 0) {
        announcement = {};
        if (!checked(readiness.readToEnd()).empty())
            return EXIT_SUCCESS;
        // It has said why on our standard error; whoever reads it stops reading when we end.
        ::waitpid(server, nullptr, 0);
        return EXIT_FAILURE;
    }
    ::setsid(); // A Ctrl-C is for the owner, which may still have tapes to unmount.
    serve(folder, arguments, [&] {
        const FileDescriptor input = checked(FileDescriptor::open("/dev/null", O_RDONLY));
        const FileDescriptor log =
            checked(FileDescriptor::open(folder.log(), O_WRONLY | O_CREAT | O_TRUNC));
        ::dup2(input.get(), STDIN_FILENO);
        ::dup2(log.get(), STDOUT_FILENO);
        ::dup2(log.get(), STDERR_FILENO);
        checked(announcement.write("ready"));
        announcement = {};
    });
    return EXIT_SUCCESS;
}

int run(const LibraryFolder& folder, const QString& command, const QVariantMap& arguments)
{
    if (command == "start")
        return start(folder, arguments);

    if (command == "serve") {
        serve(folder, arguments,
              [&] { std::cout << "Serving " << folder.root.string() << std::endl; });
    } else if (command == "stop") {
        stopSimulator(folder);
    } else if (command == "trace") {
        std::cout << loadFile(folder.trace()).toStdString();
    } else if (const QVariantMap result = ControlConnection(folder).call(command, arguments);
               !result.isEmpty()) {
        std::cout << toJson(result, true).toStdString();
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    const std::span words(argv, argc);
    if (words.size() < 3) {
        std::cerr << usage << describeControls().toStdString();
        return usageStatus;
    }
    try {
        return run(LibraryFolder(words[1]), words[2], parseArguments(words.subspan(3)));
    } catch (const std::exception& error) {
        std::cerr << "orvane-sim: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
