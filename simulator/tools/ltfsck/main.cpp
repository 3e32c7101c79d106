#include "simulator/model/Volume.h"
#include "simulator/tools/Messages.h"
#include "simulator/tools/ToolSession.h"

#include <QCommandLineParser>
#include <fmt/format.h>

namespace {

using namespace orvane::sim;

constexpr int leftConsistent = 1;
constexpr int leftInconsistent = 4;
constexpr int operationalError = 8;
constexpr int usageError = 16;

/// The last index holds. What was written after it still takes its space, and with a full recovery
/// it is kept in a folder of its own.
int repair(const ToolSession& session, bool keepsUnindexedData)
{
    const std::filesystem::path folder = session.cartridgeFolder();
    if (!Volume::isFormatted(folder)) {
        say("17168E", "Cannot read volume: medium is not partitioned.");
        say("16080E", "Cannot check volume (8).");
        return leftInconsistent;
    }
    if (!Volume::isConsistent(folder)) {
        if (session.cartridge().writeProtected || session.controls().indexFails) {
            say("16021E", "Volume is inconsistent and was not corrected.");
            return leftInconsistent;
        }
        say("11227I", "Preserve existing unreferred data blocks in the data partition, put the "
                      "latest index at 5.");
        if (keepsUnindexedData) {
            Volume volume(folder);
            if (volume.gatherUnindexedData("_ltfs_lostandfound"))
                volume.writeIndex();
        }
        Volume::setConsistent(folder, true);
    }
    say("16022I", "Volume is consistent.");
    return leftConsistent;
}

int ltfsck(const Arguments& arguments)
{
    QCommandLineParser options;
    options.addOptions({{{"f", "full-recovery"}, {}}, {{"z", "deep-recovery"}, {}}});
    if (!options.parse(QStringList{"ltfsck"} + toTexts(arguments))
        || options.positionalArguments().size() != 1) {
        printLine("Usage: ltfsck [--full-recovery] [--deep-recovery] DEVICE");
        return usageError;
    }

    const std::string device = options.positionalArguments().front().toStdString();
    ToolSession session(Tool::Check, arguments, device);
    if (const std::optional<int> status = session.playFault())
        return *status;
    say("16000I", fmt::format("Starting ltfsck, LTFS version {}, log level 2.", toolVersion));
    if (!session.opensDrive()) {
        say("16011E", fmt::format("Cannot open device '{}'.", device));
        return operationalError;
    }
    return session.loadsCartridge() ? repair(session, options.isSet("full-recovery"))
                                    : operationalError;
}

} // namespace

int main(int argc, char** argv)
{
    return runTool(argc, argv, operationalError, ltfsck);
}
