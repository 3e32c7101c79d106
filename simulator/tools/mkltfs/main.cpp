#include "simulator/model/Volume.h"
#include "simulator/tools/Messages.h"
#include "simulator/tools/ToolSession.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <fmt/format.h>

namespace {

using namespace orvane::sim;

constexpr int operationalError = 8;
constexpr int usageError = 16;

bool mayFormat(const ToolSession& session, bool isForced)
{
    if (!session.loadsCartridge())
        return false;
    if (session.cartridge().writeProtected) {
        say("11095E", "Cannot format: the medium is write protected.");
        return false;
    }
    if (!isForced && Volume::isFormatted(session.cartridgeFolder())) {
        say("15047E", "Medium is already formatted. Use --force to format it again.");
        return false;
    }
    return true;
}

int format(ToolSession& session, const QCommandLineParser& options)
{
    if (!session.opensDrive()) {
        say("15009E",
            fmt::format("Cannot open device '{}'.", options.value("device").toStdString()));
        return operationalError;
    }
    const QString name = options.value("volume-name");
    const QVariantMap label{{"name", name}, {"serial", options.value("tape-serial")}};
    if (!mayFormat(session, options.isSet("force")) || !session.report("tool-formatted", label)) {
        say("15012E", "Failed to format the medium.");
        // Oddly, the real mkltfs counts a write-protected tape as a mistake of the command line.
        const bool isProtected = session.grant().cartridge && session.cartridge().writeProtected;
        return isProtected ? usageError : operationalError;
    }
    Volume::format(session.cartridgeFolder(), name.toStdString());
    say("15024I", "Medium formatted successfully.");
    return EXIT_SUCCESS;
}

int mkltfs(const Arguments& arguments)
{
    QCommandLineParser options;
    options.addOptions({{{"d", "device"}, {}, "path"},
                        {{"s", "tape-serial"}, {}, "serial"},
                        {{"n", "volume-name"}, {}, "name"},
                        {{"r", "rules"}, {}, "rules"},
                        {{"c", "no-compression"}, {}},
                        {{"f", "force"}, {}}});
    if (!options.parse(QStringList{"mkltfs"} + toTexts(arguments)) || !options.isSet("device")
        || !options.positionalArguments().isEmpty()) {
        printLine(
            "Usage: mkltfs --device=PATH [--force] [--tape-serial=SERIAL] [--volume-name=NAME]");
        return usageError;
    }

    ToolSession session(Tool::Format, arguments, options.value("device").toStdString());
    if (const std::optional<int> status = session.playFault())
        return *status;
    say("15000I", fmt::format("Starting mkltfs, LTFS version {}, log level 2.", toolVersion));
    if (!options.value("tape-serial").contains(QRegularExpression("^([0-9A-Z]{6})?$"))) {
        say("15029E", "Tape serial must be 6 characters.");
        return usageError;
    }
    return format(session, options);
}

} // namespace

int main(int argc, char** argv)
{
    return runTool(argc, argv, operationalError, mkltfs);
}
