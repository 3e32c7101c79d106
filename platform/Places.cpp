#include "platform/Places.h"

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Program.h"

#include <QDir>

namespace orvane {

namespace {

/// The XDG rules say to ignore a variable that holds a relative path.
std::string folderFromEnvironment(const char* variable, const std::string& fallback)
{
    const std::string value = qgetenv(variable).toStdString();
    return value.starts_with('/') ? value : fallback;
}

std::string ownFolderIn(const std::string& base)
{
    return joinPath(base, program::bundleName().toStdString());
}

std::string ownFolder(const char* variable, std::string_view belowHome)
{
    return ownFolderIn(folderFromEnvironment(variable, joinPath(places::homeFolder(), belowHome)));
}

Result<std::string> created(const std::string& folder, mode_t mode)
{
    return createDirectories(folder, mode).map([&] { return folder; });
}

} // namespace

namespace places {

std::string homeFolder()
{
    return folderFromEnvironment("HOME", QDir::homePath().toStdString());
}

std::string dataFolder()
{
    return ownFolder("XDG_DATA_HOME", ".local/share");
}

std::string configFolder()
{
    return ownFolder("XDG_CONFIG_HOME", ".config");
}

std::string cacheFolder()
{
    return ownFolder("XDG_CACHE_HOME", ".cache");
}

std::string runtimeFolder()
{
    const std::string base = folderFromEnvironment("XDG_RUNTIME_DIR", {});
    return base.empty() ? cacheFolder() : ownFolderIn(base);
}

std::string programFolder()
{
    return parentPath(readLink("/proc/self/exe").value_or("/"));
}

std::string sysroot()
{
    return normalizedPath(folderFromEnvironment("ORVANE_SYSROOT", "/"));
}

std::string inSysroot(std::string_view path)
{
    return joinPath(sysroot(), path);
}

} // namespace places

Result<std::string> qvi_applicationSupportDirectory()
{
    return created(places::dataFolder(), 0700);
}

Result<std::string> qvi_sharedApplicationSupportDirectory()
{
    const std::string bases = folderFromEnvironment("XDG_DATA_DIRS", "/usr/local/share");
    return created(ownFolderIn(bases.substr(0, bases.find(':'))), 0755);
}

} // namespace orvane
