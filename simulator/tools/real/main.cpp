// Lends the real LTFS tools a simulated drive: it takes the drive that the command line names as
// the simulator's own tools do, and then becomes the real tool, with the file tape backend on that
// drive's cartridge in place of the device. Every other word goes on unchanged.
//
//     real-tool ltfs|mkltfs|ltfsck PREFIX ARGUMENTS...

#include "platform/ChildProcess.h"
#include "simulator/model/RealTools.h"
#include "simulator/tools/Messages.h"
#include "simulator/tools/ToolSession.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <iostream>
#include <sstream>

namespace {

using namespace orvane;
using namespace orvane::sim;

constexpr int usageStatus = 2;
constexpr int operationalError = 8;
constexpr std::string_view deviceListHeading = "Tape Device list:.";

QString prefix;

[[noreturn]] void become(const char* name, Arguments arguments, const ToolSession* session)
{
    // The connection goes along: the simulator sees the tool end when the real one does.
    if (session)
        ::fcntl(session->descriptor(), F_SETFD, 0);
    const std::string program = realTool(prefix, name);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> words;
    for (std::string& word : arguments)
        words.push_back(word.data());
    words.push_back(nullptr);
    ::execv(program.c_str(), words.data());
    printLine(fmt::format("{}: {}", program, std::strerror(errno)));
    std::exit(operationalError);
}

/// False, after the messages of the simulator's tools, when the drive or its cartridge cannot be
/// had.
bool mayUseCartridge(const ToolSession& session)
{
    const int error = session.grant().openError;
    if (error != 0) {
        say("30210I", fmt::format("Cannot open device ({}).", std::strerror(error)));
        say("12012E", "Cannot open device: backend open call failed.");
        return false;
    }
    if (!session.grant().cartridge) {
        say("12016E", "No medium present.");
        return false;
    }
    describeTape(session.cartridgeFolder(), session.cartridge());
    return true;
}

std::string tapeOf(const ToolSession& session)
{
    return tapeFolder(session.cartridgeFolder());
}

/// The real banner and heading, then the simulated drives in place of whatever it found.
int listDevices(const Arguments& arguments)
{
    ToolSession session(Tool::DeviceList, arguments);
    if (const std::optional<int> status = session.playFault())
        return *status;
    const Result<ProcessOutput> real =
        runProcess({.program = realTool(prefix, "ltfs"), .arguments = arguments});
    if (!real) {
        printLine(real.error().toString().toStdString());
        return EXIT_FAILURE;
    }
    std::istringstream lines(real->standardError);
    for (std::string line; std::getline(lines, line);) {
        printLine(line);
        if (line == deviceListHeading) {
            for (const ListedDrive& listed : session.grant().deviceList)
                printLine(deviceListLine(listed));
            break;
        }
    }
    return real->exit.code;
}

int ltfs(Arguments arguments)
{
    std::optional<std::string> device;
    std::string mountPoint;
    std::string* devname = nullptr;
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        if (!word->starts_with("-o")) {
            if (!word->starts_with('-') && mountPoint.empty())
                mountPoint = *word;
            continue;
        }
        std::string& list = *word == "-o" && word + 1 != arguments.end() ? *++word : *word;
        for (const QString& option : QString::fromStdString(list).split(',')) {
            if (option == "device_list")
                return listDevices(arguments);
            if (option.startsWith("devname=")) {
                device = option.section('=', 1).toStdString();
                devname = &list;
            }
        }
    }

    ToolSession session(Tool::Mount, arguments, device);
    if (const std::optional<int> status = session.playFault())
        return *status;
    if (!mayUseCartridge(session)) {
        say("10004E", fmt::format("Cannot open device '{}'.", device.value_or("")));
        return EXIT_FAILURE;
    }
    if (devname) {
        const std::string from = "devname=" + *device;
        devname->replace(devname->find(from), from.size(), "devname=" + tapeOf(session));
    } else {
        arguments.insert(arguments.end(), {"-o", "devname=" + tapeOf(session)});
    }
    arguments.insert(arguments.end(), {"-o", "tape_backend=file"});
    session.report("tool-mounted",
                   {{"pid", ::getpid()}, {"at", QString::fromStdString(mountPoint)}});
    become("ltfs", arguments, &session);
}

int mkltfs(Arguments arguments)
{
    std::optional<std::string> device;
    auto named = arguments.end();
    for (auto word = arguments.begin(); word != arguments.end(); ++word) {
        if (word->starts_with("--device=")) {
            device = word->substr(std::string_view("--device=").size());
            named = word;
        } else if ((*word == "-d" || *word == "--device") && word + 1 != arguments.end()) {
            word = arguments.erase(word);
            device = *word;
            named = word;
        }
    }

    ToolSession session(Tool::Format, arguments, device);
    if (const std::optional<int> status = session.playFault())
        return *status;
    if (!mayUseCartridge(session)) {
        say("15009E", fmt::format("Cannot open device '{}'.", device.value_or("")));
        return operationalError;
    }
    if (named != arguments.end())
        *named = "--device=" + tapeOf(session);
    arguments.insert(arguments.end(), {"-e", "file"});
    become("mkltfs", arguments, &session);
}

int ltfsck(Arguments arguments)
{
    // The device is the one word that is no option.
    const auto named =
        std::ranges::find_if(arguments.rbegin(), arguments.rend(),
                             [](const std::string& word) { return !word.starts_with('-'); });
    const std::optional<std::string> device =
        named != arguments.rend() ? std::optional(*named) : std::nullopt;

    ToolSession session(Tool::Check, arguments, device);
    if (const std::optional<int> status = session.playFault())
        return *status;
    if (!mayUseCartridge(session)) {
        say("16011E", fmt::format("Cannot open device '{}'.", device.value_or("")));
        return operationalError;
    }
    if (named != arguments.rend())
        *named = tapeOf(session);
    arguments.insert(arguments.begin(), "--backend=file");
    become("ltfsck", arguments, &session);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "Usage: real-tool ltfs|mkltfs|ltfsck PREFIX ARGUMENTS...\n";
        return usageStatus;
    }
    std::signal(SIGPIPE, SIG_IGN);
    const std::string_view name = argv[1];
    prefix = QString::fromLocal8Bit(argv[2]);
    const Arguments arguments(argv + 3, argv + argc);
    try {
        if (std::ranges::any_of(arguments, [](const std::string& word) {
                return word == "--version" || word == "-V";
            })) {
            ToolSession session(Tool::Version, arguments);
            if (const std::optional<int> status = session.playFault())
                return *status;
            become(argv[1], arguments, nullptr);
        }
        if (name == "ltfs")
            return ltfs(arguments);
        if (name == "mkltfs")
            return mkltfs(arguments);
        if (name == "ltfsck")
            return ltfsck(arguments);
        std::cerr << "real-tool: there is no LTFS tool " << name << '\n';
        return usageStatus;
    } catch (const std::exception& error) {
        printLine(error.what());
        return operationalError;
    }
}
