#include "platform/Paths.h"

#include <algorithm>

namespace orvane {

namespace {

using Components = std::vector<std::string>;

std::string_view withoutTrailingSlashes(std::string_view path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    return path;
}

bool startsWith(const Components& components, const Components& root)
{
    return std::ranges::mismatch(root, components).in1 == root.end();
}

} // namespace

Components pathComponents(std::string_view path)
{
    Components components;
    if (path.starts_with('/'))
        components.emplace_back("/");
    for (std::size_t start = 0; start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            components.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

std::string pathWithComponents(const Components& components)
{
    std::string path;
    for (const std::string& component : components)
        path = joinPath(path, component);
    return path;
}

std::string joinPath(std::string_view base, std::string_view more)
{
    if (base.empty())
        return std::string(more);
    while (more.starts_with('/'))
        more.remove_prefix(1);

    std::string path(withoutTrailingSlashes(base));
    if (!more.empty() && !path.ends_with('/'))
        path += '/';
    return path += more;
}

std::string lastPathComponent(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    return std::string(path == "/" ? path : path.substr(path.rfind('/') + 1));
}

std::string parentPath(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    return std::string(withoutTrailingSlashes(path.substr(0, path.rfind('/') + 1)));
}

std::string pathExtension(std::string_view path)
{
    const std::string name = lastPathComponent(path);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

std::string pathWithoutExtension(std::string_view path)
{
    path = withoutTrailingSlashes(path);
    if (const std::string extension = pathExtension(path); !extension.empty())
        path.remove_suffix(extension.size() + 1);
    return std::string(path);
}

std::string normalizedPath(std::string_view path)
{
    Components kept;
    for (std::string& component : pathComponents(path)) {
        if (component == ".")
            continue;
        if (component != ".." || kept.empty() || kept.back() == "..")
            kept.push_back(std::move(component));
        else if (kept.back() != "/")
            kept.pop_back();
    }
    return pathWithComponents(kept);
}

std::optional<std::string> pathRelativeTo(std::string_view path, std::string_view root)
{
    Components components = pathComponents(path);
    const Components rootComponents = pathComponents(root);
    if (!startsWith(components, rootComponents))
        return std::nullopt;
    return pathWithComponents(arrayByRemovingRootComponents(std::move(components), rootComponents));
}

bool isAtOrBelow(std::string_view path, std::string_view root)
{
    return startsWith(pathComponents(path), pathComponents(root));
}

std::optional<std::string> sharedRootPathOfContentStrings(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return std::nullopt;
    if (paths.size() == 1)
        return paths.front();

    Components shared = pathComponents(paths.front());
    for (const std::string& path : paths) {
        const Components components = pathComponents(path);
        shared.erase(std::ranges::mismatch(shared, components).in1, shared.end());
    }
    return joinPath("/", pathWithComponents(shared));
}

std::vector<std::string> arrayByRemovingRootPath(const std::vector<std::string>& paths,
                                                 std::string_view root)
{
    std::vector<std::string> relativePaths;
    for (const std::string& path : paths) {
        if (auto relative = pathRelativeTo(path, root))
            relativePaths.push_back(std::move(*relative));
    }
    return relativePaths;
}

Components arrayByRemovingRootComponents(Components components, const Components& root)
{
    if (startsWith(components, root))
        components.erase(components.begin(), components.begin() + std::ssize(root));
    return components;
}

} // namespace orvane
