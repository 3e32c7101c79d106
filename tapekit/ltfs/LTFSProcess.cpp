#include "tapekit/ltfs/LTFSProcess.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>

namespace orvane {

LTFSProcess::LTFSProcess(std::string mountPoint)
    : m_mountPoint(std::move(mountPoint))
{}

bool LTFSProcess::isRunning()
{
    if (!m_lastSeenId.empty() && servesMountPoint(m_lastSeenId))
        return true;

    // The process seen last may only have been the daemon's parent.
    const auto entries = listDirectory("/proc").value_or(std::vector<std::string>());
    const auto found = std::ranges::find_if(entries, [this](const std::string& entry) {
        return std::isdigit(entry.front()) && servesMountPoint(entry);
    });
    m_lastSeenId = found != entries.end() ? *found : std::string();
    return !m_lastSeenId.empty();
}

bool LTFSProcess::servesMountPoint(const std::string& processId) const
{
    // We always put the mount point first. The name tells ltfs from, say, a file manager.
    const std::string commandLine = readFile("/proc/" + processId + "/cmdline").value_or("");
    const std::size_t programEnd = commandLine.find('\0' + m_mountPoint + '\0');
    if (programEnd == std::string::npos)
        return false;
    return lastPathComponent(commandLine.substr(0, programEnd)).starts_with("ltfs");
}

} // namespace orvane
