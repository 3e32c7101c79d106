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

namespace {

/// Several drives catalogue at once, and each rewrites the same list.
std::mutex& listMutex()
{
    static std::mutex mutex;
    return mutex;
}

Result<void> writeList(const std::string& folder, const std::vector<std::string>& names)
{
    std::string text;
    for (const auto& listed : names)
        text += listed + '\n';
    return writeFileAtomically(joinPath(folder, kHiddenListName), text);
}

} // namespace

Result<void> setHidden(const std::string& path, bool hidden)
{
    const std::scoped_lock lock(listMutex());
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
    return writeList(parentPath(path), names);
}

Result<void> hideInFolder(const std::string& folderPath, const std::vector<std::string>& names)
{
    const std::scoped_lock lock(listMutex());
    const auto folder = Directory::open(folderPath);
    if (!folder)
        return failure(folder.error());
    auto listed = listedNames(*folder);
    const HiddenNames hidden(*folder);
    bool isChanged = false;
    for (const std::string& name : names) {
        if (name.find('\n') != std::string::npos || hidden.hides(name)
            || std::ranges::find(listed, name) != listed.end())
            continue;
        listed.push_back(name);
        isChanged = true;
    }
    return isChanged ? writeList(folderPath, listed) : Result<void>();
}

} // namespace orvane
