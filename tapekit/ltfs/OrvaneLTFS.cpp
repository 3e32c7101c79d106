#include "tapekit/ltfs/OrvaneLTFS.h"

#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/UserDefaults.h"
#include "tapekit/ltfs/LTFSBanner.h"

#include <QRegularExpression>

namespace orvane {
namespace {

std::string pathOfTool(const char* tool)
{
    return joinPath(ltfsToolFolder(LTFSSearch::everywhere), tool);
}

QString notInstalled(const char* tool)
{
    return QString("%1 binary not installed at %2").arg(tool, toQString(pathOfTool(tool)));
}

} // namespace

const OrvaneLTFS& OrvaneLTFS::shared()
{
    static const OrvaneLTFS instance(UserDefaults::standard(), isToolInstalled);
    return instance;
}

OrvaneLTFS::OrvaneLTFS(const UserDefaults& userDefaults, FileTest isInstalled)
    : m_userDefaults(userDefaults)
    , m_isInstalled(std::move(isInstalled))
{}

std::string OrvaneLTFS::basePath()
{
    return parentPath(ltfsToolFolder(LTFSSearch::everywhere));
}

std::string OrvaneLTFS::ltfsPath()
{
    return pathOfTool(kLTFSTool);
}

std::string OrvaneLTFS::mkltfsPath()
{
    return pathOfTool(kMkltfsTool);
}

std::string OrvaneLTFS::ltfsckPath()
{
    return pathOfTool(kLtfsckTool);
}

QString OrvaneLTFS::description(DisabledReason reason)
{
    switch (reason) {
    case DisabledReason::optedOutByUser:
        return "user opted out via the PreferVendorLTFS preference";
    case DisabledReason::ltfsBinaryMissing: return notInstalled(kLTFSTool);
    case DisabledReason::mkltfsBinaryMissing: return notInstalled(kMkltfsTool);
    case DisabledReason::ltfsckBinaryMissing: return notInstalled(kLtfsckTool);
    case DisabledReason::macFUSEFrameworkMissing:
        return "FUSE not installed: fusermount3 was not found";
    }
    return {};
}

bool OrvaneLTFS::optOut() const
{
    return m_userDefaults.boolForKey(kPreferVendorLTFSKey);
}

std::optional<OrvaneLTFS::DisabledReason> OrvaneLTFS::disabledReason() const
{
    if (optOut())
        return DisabledReason::optedOutByUser;
    if (!m_isInstalled(ltfsPath()))
        return DisabledReason::ltfsBinaryMissing;
    if (!m_isInstalled(mkltfsPath()))
        return DisabledReason::mkltfsBinaryMissing;
    if (!m_isInstalled(ltfsckPath()))
        return DisabledReason::ltfsckBinaryMissing;
    if (!m_isInstalled(fuseHelperPath().value_or("/usr/bin/fusermount3")))
        return DisabledReason::macFUSEFrameworkMissing;
    return std::nullopt;
}

QString OrvaneLTFS::version()
{
    return versionFromToolOutput(ltfsBanner(LTFSSearch::everywhere).output);
}

QString OrvaneLTFS::versionFromToolOutput(const QString& output)
{
    static const QRegularExpression banner("LTFS version ([0-9.]+)");
    const QString version = banner.match(output).captured(1);
    if (version.isEmpty())
        return "Unknown";
    return version.endsWith(u'.') ? version.chopped(1) : version;
}

} // namespace orvane
