#include "tapekit/ltfs/LTFSToolSearch.h"

#include "platform/ChildProcess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Places.h"

#include <algorithm>

#include <unistd.h>

namespace orvane {
namespace {

constexpr auto kOwnFolder = "/usr/local/orvane/bin";
constexpr auto kLocalFolder = "/usr/local/bin";

int toolsIn(const std::string& folder)
{
    int count = 0;
    for (const char* tool : {kLTFSTool, kMkltfsTool, kLtfsckTool})
        count += isToolInstalled(joinPath(folder, tool));
    return count;
}

} // namespace

std::vector<std::string> ltfsSearchFolders(LTFSSearch search)
{
    if (places::sysroot() != "/")
        return {places::inSysroot(kOwnFolder)};

    std::vector<std::string> folders;
    const auto add = [&](const std::string& folder) {
        const bool isWanted = search == LTFSSearch::everywhere || folder != kOwnFolder;
        if (isWanted && folder.starts_with('/') && std::ranges::count(folders, folder) == 0)
            folders.push_back(folder);
    };
    add(kOwnFolder);
    for (const QByteArray& folder : qgetenv("PATH").split(':'))
        add(normalizedPath(folder.toStdString()));
    add(kLocalFolder);
    return folders;
}

std::string ltfsToolFolder(LTFSSearch search)
{
    const std::vector<std::string> folders = ltfsSearchFolders(search);
    return *std::ranges::max_element(folders, {}, toolsIn);
}

bool isToolInstalled(const std::string& path)
{
    return ::access(path.c_str(), X_OK) == 0 && !isDirectory(path);
}

std::optional<std::string> fuseHelperPath()
{
    return findExecutable("fusermount3");
}

} // namespace orvane
