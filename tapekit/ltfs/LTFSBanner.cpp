#include "tapekit/ltfs/LTFSBanner.h"

#include "platform/ChildProcess.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "tapekit/ltfs/QVTLTOPrerequisites.h"

#include <QRegularExpression>

#include <map>
#include <mutex>

namespace orvane {
namespace {

constexpr auto kVersionTimeout = 2min;
constexpr int kNotExecutableStatus = 126;
constexpr int kNotLoadableStatus = 127;

struct Answer {
    LTFSBanner banner;
    int generation = -1;
};

std::mutex answersMutex;
std::map<std::string, Answer> answersByTool;
int currentGeneration = 0;

std::string toolPath(LTFSSearch search)
{
    return joinPath(ltfsToolFolder(search), kLTFSTool);
}

LTFSBanner askTool(const std::string& tool, LTFSSearch search)
{
    const auto run =
        runProcess({.program = tool,
                    .arguments = {search == LTFSSearch::vendorOnly ? "-V" : "--version"},
                    .environment = QVTLTOPrerequisites::toolEnvironment()},
                   kVersionTimeout);
    if (!run)
        return {false, run.error().toString()};

    const QString output = toQString(run->standardOutput + run->standardError);
    // The loader reports a library that is too old with status 1.
    const bool isRefusedByLoader =
        !run->exit.succeeded() && output.contains("not found (required by");
    const bool hasFailed = run->exit.signal != 0 || run->exit.code == kNotExecutableStatus
                           || run->exit.code == kNotLoadableStatus || isRefusedByLoader;
    return {!hasFailed, output};
}

QString versionPatternFor(const LTFSVendor& vendor)
{
    if (!vendor.supported)
        return "version ([0-9.]+)";
    if (vendor.supported == Vendor::ibm)
        return LTFSVersionPatternStringForIBM;
    return vendor.supported == Vendor::hp ? LTFSVersionPatternStringForHP
                                          : LTFSVersionPatternStringForQuantum;
}

} // namespace

LTFSVendor LTFSBanner::vendor() const
{
    if (!hasStarted)
        return {};
    if (output.contains("HPE"))
        return {Vendor::hp};
    if (output.contains("QUANTUM"))
        return {Vendor::quantum};
    return output.contains("LTFS version") ? LTFSVendor{Vendor::ibm} : LTFSVendor{};
}

QString LTFSBanner::version() const
{
    // HP's pattern wants a character ahead of the name, which may begin its line.
    const QString indented = ' ' + QString(output).replace('\n', "\n ");
    const QString version =
        QRegularExpression(versionPatternFor(vendor())).match(indented).captured(1);
    return version.endsWith('.') ? version.chopped(1) : version;
}

QString LTFSBanner::missingLibrary() const
{
    static const QRegularExpression complaint("error while loading shared libraries: ([^:\\s]+)");
    return hasStarted ? QString() : complaint.match(output).captured(1);
}

LTFSBanner ltfsBanner(LTFSSearch search)
{
    const std::string tool = toolPath(search);
    std::unique_lock lock(answersMutex);
    const int generation = currentGeneration;
    if (const auto known = answersByTool.find(tool);
        known != answersByTool.end() && known->second.generation == generation)
        return known->second.banner;

    lock.unlock();
    const LTFSBanner banner = askTool(tool, search);
    lock.lock();
    if (Answer& answer = answersByTool[tool]; answer.generation < generation)
        answer = {banner, generation};
    return banner;
}

std::optional<LTFSBanner> lastLTFSBanner(LTFSSearch search)
{
    const std::string tool = toolPath(search);
    const std::scoped_lock lock(answersMutex);
    const auto known = answersByTool.find(tool);
    return known == answersByTool.end() ? std::nullopt : std::optional(known->second.banner);
}

void expireLTFSBanners()
{
    const std::scoped_lock lock(answersMutex);
    ++currentGeneration;
}

} // namespace orvane
