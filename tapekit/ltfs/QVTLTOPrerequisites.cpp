#include "tapekit/ltfs/QVTLTOPrerequisites.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"
#include "tapekit/ltfs/OrvaneLTFS.h"

namespace orvane {
namespace {

std::string launchPath(const char* tool)
{
    const bool isOwn = OrvaneLTFS::shared().enabled();
    return joinPath(ltfsToolFolder(isOwn ? LTFSSearch::everywhere : LTFSSearch::vendorOnly), tool);
}

} // namespace

std::string QVTLTOPrerequisites::ltfsLaunchPath()
{
    return launchPath(kLTFSTool);
}

std::string QVTLTOPrerequisites::mkltfsLaunchPath()
{
    return launchPath(kMkltfsTool);
}

std::string QVTLTOPrerequisites::ltfsckLaunchPath()
{
    return launchPath(kLtfsckTool);
}

std::vector<std::string> QVTLTOPrerequisites::toolEnvironment()
{
    return {"LANG=C.UTF-8", "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"};
}

std::optional<std::string> QVTLTOPrerequisites::catalogFSPath()
{
    // Beside the program in a build, and in libexec once installed.
    for (const char* place : {"catalogfs", "../libexec/orvane/catalogfs"}) {
        const std::string path = normalizedPath(joinPath(places::programFolder(), place));
        if (itemExists(path))
            return path;
    }
    return std::nullopt;
}

} // namespace orvane
