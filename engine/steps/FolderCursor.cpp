#include "engine/steps/FolderCursor.h"

#include "platform/Paths.h"

#include <algorithm>

#include <unistd.h>

namespace orvane {

FolderCursor::FolderCursor(Directory root, std::string_view rootPath)
    : m_root(std::move(root))
    , m_rootPath(rootPath)
{}

Result<FolderCursor> FolderCursor::open(const std::string& rootPath)
{
    return Directory::open(rootPath).map(
        [&](Directory root) { return FolderCursor(std::move(root), rootPath); });
}

Result<FolderCursor> FolderCursor::duplicate() const
{
    if (!m_root)
        return FolderCursor();
    return m_root->openDirectory(".").map(
        [this](Directory root) { return FolderCursor(std::move(root), m_rootPath); });
}

Result<ItemPlace> FolderCursor::locate(std::string_view path)
{
    return locate(path, Missing::fail);
}

Result<ItemPlace> FolderCursor::locateCreatingParents(std::string_view path)
{
    return locate(path, Missing::create);
}

Result<void> FolderCursor::createFolder(std::string_view path)
{
    return namesBelowRoot(path).and_then(
        [this](const std::vector<std::string>& names) { return enter(names, Missing::create); });
}

Result<void> FolderCursor::flush() const
{
    return checkSystemCall(::syncfs(m_root ? m_root->descriptor() : -1), m_rootPath);
}

Result<std::vector<std::string>> FolderCursor::namesBelowRoot(std::string_view path) const
{
    const auto relative = pathRelativeTo(path, m_rootPath);
    if (!m_root || !relative)
        return posixFailure(EINVAL, path);
    auto names = pathComponents(*relative);
    if (std::ranges::find(names, "..") != names.end())
        return posixFailure(EINVAL, path);
    return names;
}

Result<ItemPlace> FolderCursor::locate(std::string_view path, Missing missing)
{
    if (!m_root)
        return ItemPlace{AT_FDCWD, std::string(path)};

    auto names = namesBelowRoot(path);
    if (!names)
        return failure(names.error());
    if (names->empty())
        return ItemPlace{m_root->descriptor(), "."};

    std::string name = std::move(names->back());
    names->pop_back();
    return enter(*names, missing).map([&] {
        return ItemPlace{innermost().descriptor(), std::move(name)};
    });
}

Result<void> FolderCursor::enter(const std::vector<std::string>& names, Missing missing)
{
    const auto [stale, next] = std::ranges::mismatch(m_open, names, {}, &OpenFolder::name);
    m_open.erase(stale, m_open.end());

    for (const std::string& name : std::span(next, names.end())) {
        auto folder = innermost().openDirectory(name);
        if (!folder && folder.error().isPosix(ENOENT) && missing == Missing::create)
            folder = innermost().openOrCreateDirectory(name);
        if (!folder)
            return failure(folder.error());
        m_open.push_back({name, std::move(*folder)});
    }
    return {};
}

const Directory& FolderCursor::innermost() const
{
    return m_open.empty() ? *m_root : m_open.back().directory;
}

} // namespace orvane
