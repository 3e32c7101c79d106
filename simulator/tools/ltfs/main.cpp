#include "simulator/tools/Messages.h"
#include "simulator/tools/ltfs/FuseMount.h"

#include <fmt/format.h>

namespace {

using namespace orvane::sim;

int listDevices(const ToolSession& session)
{
    printLine("Tape Device list:.");
    for (const ListedDrive& listed : session.grant().deviceList)
        printLine(deviceListLine(listed));
    return EXIT_FAILURE; // Whatever it found.
}

bool isMountable(const ToolSession& session)
{
    if (!session.loadsCartridge()) {
        say("11006E", "Cannot read volume: failed to load the tape.");
        return false;
    }
    if (!Volume::isFormatted(session.cartridgeFolder())) {
        say("17168E", "Cannot read volume: medium is not partitioned.");
        return false;
    }
    if (!Volume::isConsistent(session.cartridgeFolder())) {
        say("17037E", "XML parser: failed to read from XML stream.");
        say("17016E", "Cannot parse index direct from medium (-5000).");
        say("11220E", "Medium check failed: extra blocks detected. Run ltfsck.");
        say("11027E", "Cannot mount volume: medium consistency check failed.");
        return false;
    }
    return true;
}

void serve(ToolSession& session, Medium& medium, const MountOptions& options)
{
    FuseMount mount(session, medium, options);
    if (!mount.mount()) {
        // Only a warning: the exit status does not tell that nothing was mounted.
        say("14123W", "The main function of FUSE returned error (1).");
        return;
    }
    say("14111I", "Initial setup completed successfully.");
    mount.serve();
}

int mountVolume(ToolSession& session, const MountOptions& options)
{
    if (!session.opensDrive()) {
        say("10004E", fmt::format("Cannot open device '{}'.", options.device.value_or("")));
        return EXIT_FAILURE;
    }
    say("11005I", "Mounting the volume.");
    if (!isMountable(session)) {
        say("14013E", "Cannot mount the volume.");
        return EXIT_FAILURE;
    }
    Medium medium(session);
    say("11031I",
        fmt::format("Volume mounted successfully. {} : Gen = 1 / (a, 5) -> (b, 5) / DUMMY.",
                    session.cartridge().barcode.left(6).toStdString()));
    if (session.cartridge().writeProtected)
        say("14019I", "Medium is write protected. Mounting read-only.");

    serve(session, medium, options);

    say("11032I", "Unmounting the volume.");
    if (medium.unmount() != 0) {
        say("11033E", "Cannot unmount: failed to write an index.");
        return EXIT_SUCCESS; // As after a refused mount: only the messages tell.
    }
    if (options.ejects)
        session.report("tool-eject");
    say("11034I", "Volume unmounted successfully.");
    return EXIT_SUCCESS;
}

int ltfs(const Arguments& arguments)
{
    numberMessages();
    const MountOptions options = MountOptions::parse(arguments);
    ToolSession session = options.listsDevices
                              ? ToolSession(Tool::DeviceList, arguments)
                              : ToolSession(Tool::Mount, arguments, options.device);
    if (const std::optional<int> status = session.playFault())
        return *status;
    say("14000I", fmt::format("LTFS starting, LTFS version {}, log level 2.", toolVersion));
    return options.listsDevices ? listDevices(session) : mountVolume(session, options);
}

} // namespace

int main(int argc, char** argv)
{
    return runTool(argc, argv, EXIT_FAILURE, ltfs);
}
