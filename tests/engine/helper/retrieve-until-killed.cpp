// Retrieves a tape's folder "Day" into a folder, and is killed in the middle of the copy of its
// file, for the tests of what a kill leaves: a process with threads cannot fork one that makes
// threads of its own, so it is started afresh.
//
//     retrieve-until-killed DESTINATION SIZE

#include "tests/support/Testing.h"
#include "tests/support/transfers/TransferRig.h"

#include <QCoreApplication>

#include <csignal>
#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace orvane;

    const QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const QString tape = "SIM001L8";
    const auto size = std::stoul(argv[2]);
    test::TransferRig rig(
        {.drives = {{}},
         .cartridges = {{.barcode = tape, .place = sim::onShelf(), .volumeName = "Demo"}}});
    rig.library().addFiles(tape, {{"Day/clip.mov", std::string(size, 'n')}});
    rig.changeTape(tape);
    // Held with half of the file on the disk.
    rig.library().inject(tape, {.effect = sim::Effect::Pause,
                                .operation = sim::Operation::Read,
                                .path = "clip.mov",
                                .afterBytes = static_cast<qint64>(size / 2)});
    rig.queueRetrieve({"Day"}, argv[1]);
    if (!test::waitUntil([&] { return rig.library().faultFired(tape); }))
        return 3;
    ::kill(::getpid(), SIGKILL);
    return 4;
}
