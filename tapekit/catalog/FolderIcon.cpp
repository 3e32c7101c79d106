#include "tapekit/catalog/FolderIcon.h"

#include "platform/ChildProcess.h"

#include <tuple>

namespace orvane {
namespace {

constexpr auto kTimeLimit = 5s;
constexpr auto kIconAttribute = "metadata::custom-icon-name";

void runGio(std::vector<std::string> arguments)
{
    // Without a session bus there is no metadata store, and gio would try to start one.
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        std::ignore = runProcess({"gio", std::move(arguments)}, kTimeLimit); // only decoration
}

} // namespace

void setFolderIcon(const std::string& path, const QString& iconName)
{
    runGio({"set", "--nofollow-symlinks", path, kIconAttribute, iconName.toStdString()});
}

void removeFolderIcon(const std::string& path)
{
    runGio({"set", "--nofollow-symlinks", "--type=unset", path, kIconAttribute});
}

} // namespace orvane
