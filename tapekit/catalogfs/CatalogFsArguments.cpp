#include "tapekit/catalogfs/CatalogFsArguments.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvane {
namespace {

/// Accepted, but meaningless on Linux, where libfuse would refuse to mount with them. Each is
/// dropped as a whole word, so a comma in a volume name cannot start another option. The catalogue
/// is its owner's alone, so it is never shown to other users either.
constexpr std::array<std::string_view, 7> kIgnoredOptions = {
    "-onoappledouble", "-odaemon_timeout", "-olocal",       "-oblocksize",
    "-ovolname",       "-ovolicon",        "-oallow_other",
};

bool isIgnored(std::string_view word)
{
    return std::ranges::find(kIgnoredOptions, word.substr(0, word.find('=')))
           != kIgnoredOptions.end();
}

} // namespace

std::optional<CatalogFsArguments> CatalogFsArguments::parse(std::span<char* const> words)
{
    CatalogFsArguments arguments;
    std::vector<std::string> folders;
    for (const std::string_view word : words) {
        if (!word.starts_with('-'))
            folders.emplace_back(word);
        else if (word == "-odirect_io")
            arguments.directIo = true;
        else if (word == "-ouse_ino")
            arguments.useInodes = true;
        else if (!isIgnored(word))
            arguments.fuseOptions.emplace_back(word);
    }
    if (folders.size() != 2)
        return std::nullopt;

    arguments.source = folders.front();
    arguments.mountPoint = folders.back();
    return arguments;
}

} // namespace orvane
