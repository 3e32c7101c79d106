#include "tapekit/content/HiddenNames.h"

#include "platform/Files.h"
#include "platform/Paths.h"

#include <algorithm>
#include <mutex>
#include <sstream>

namespace orvane {
namespace {

/// A tape can hold anything under the list's name; what is larger than this is no list.
constexpr off_t kLargestList = 4 << 20;

std::vector<std::string> listedNames(const Directory& folder)
{
    const auto status = folder.status(kHiddenListName);
    if (!status || !S_ISREG(status->st_mode) || status->st_size > kLargestList)
        return {};

    const auto text =
        folder.openFile(kHiddenListName, O_RDONLY).and_then(&FileDescriptor::readToEnd);
    std::istringstream lines(text.value_or(""));
    std::vector<std::string> names;
    for (std::string line; std::getline(lines, line);)
        names.push_back(line);
    return names;
}

} // namespace

HiddenNames::HiddenNames(const Directory& folder)
{
    const auto names = listedNames(folder);
    m_listed.insert(names.begin(), names.end());
}

bool HiddenNames::hides(const std::string& name) const
{
    return name.starts_with('.') || m_listed.contains(name);
}

bool isHiddenPath(const std::string& path)
{
    const auto folder = Directory::open(parentPath(path));
    return (folder ? HiddenNames(*folder) : HiddenNames()).hides(lastPathComponent(path));
}

Result<void> setHidden(const std::string& path, bool hidden)
{
    // Several drives catalogue at once, and each rewrites the same list.
    static std::mutex mutex;
    const std::scoped_lock lock(mutex);

    const std::string name = lastPathComponent(path);
    if (name.find('\n') != std::string::npos)
        return posixFailure(EINVAL, path);
    const auto folder = Directory::open(parentPath(path));
    if (!folder)
        return failure(folder.error());

    auto names = listedNames(*folder);
    const bool wasHidden = std::erase(names, name) > 0;
    if (wasHidden == hidden)
        return {};
    if (hidden)
        names.push_back(name);

    std::string text;
    for (const auto& listed : names)
        text += listed + '\n';
    return writeFileAtomically(joinPath(parentPath(path), kHiddenListName), text);
}

} // namespace orvane
