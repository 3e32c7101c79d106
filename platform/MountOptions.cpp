#include "platform/MountOptions.h"

namespace orvane {

namespace {

bool isRefused(const std::string& option)
{
    return option.starts_with("volicon=") || option.starts_with("volname=")
           || option.starts_with("daemon_timeout=");
}

} // namespace

std::vector<std::string> withoutRefusedMountOptions(std::vector<std::string> arguments)
{
    std::erase(arguments, "");

    std::vector<std::string> kept;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "-o") {
            kept.push_back(arguments[i]);
            continue;
        }
        if (i + 1 == arguments.size() || arguments[i + 1].starts_with('-'))
            continue;
        if (const std::string& option = arguments[++i]; !isRefused(option))
            kept.insert(kept.end(), {"-o", option});
    }
    return kept;
}

} // namespace orvane
